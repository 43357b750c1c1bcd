// A font description: face name, pixel size and style bits. It only names a
// font; the draw context resolves it to a real face when it is selected.
#pragma once

#include "gui/base_object.h"
#include "gui/geometry.h"

#include <cstdint>
#include <string>

namespace VSTGUI {

enum CTxtFace : int32_t {
    kNormalFace = 0,
    kBoldFace = 1,
    kItalicFace = 2,
    kUnderlineFace = 4,
};

class CFontDesc : public CBaseObject {
  public:
    // A null name is taken as the empty name (the back end's default face).
    explicit CFontDesc(const char* name = nullptr, CCoord size = 0, int32_t style = kNormalFace);

    const char* getName() const { return name.c_str(); }
    CCoord getSize() const { return size; }
    int32_t getStyle() const { return style; }
    void setName(const char* newName);
    void setSize(CCoord newSize) { size = newSize; }
    void setStyle(int32_t newStyle) { style = newStyle; }

  protected:
    ~CFontDesc() override = default;

  private:
    std::string name;
    CCoord size;
    int32_t style;
};

} // namespace VSTGUI
