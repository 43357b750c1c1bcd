// Reference counting shared by frames, views, font descriptions and bitmaps.
// A new object holds one reference, owned by whoever made it; remember() adds
// one, forget() drops one and deletes the object when none is left. Objects
// are meant for one (the user-interface) thread, so the count is not atomic.
#pragma once

#include <cstdint>

namespace VSTGUI {

class CBaseObject {
  public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;

    void remember() { ++nbReference; }
    void forget() {
        if (--nbReference == 0) delete this;
    }
    int32_t getNbReference() const { return nbReference; }

  protected:
    // Only forget() deletes: a counted object is never destroyed by hand.
    virtual ~CBaseObject() = default;

  private:
    int32_t nbReference = 1;
};

} // namespace VSTGUI
