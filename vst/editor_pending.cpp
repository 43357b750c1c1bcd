// The editor, its drawing kit and bitmaps come with the editor work; until then
// no editor exists, no font is cached and no bitmap is held.
#include "runtime/image_table.h"
#include "vst/vest_editor_api.h"
#include "vst/vest_fonts.h"

int VeSTCreateEditor(CVeST*, int32_t, int32_t) { return 0; }
int VeSTGetEditorSize(CVeST*, int32_t*, int32_t*) { return 0; }
int VeSTRedraw(CVeST*) { return 0; }
int VeSTFreeBitmap(BitmapHandle* handle) { return handle ? 1 : 0; }
void ReleaseFontCache(std::vector<VSTGUI::CFontDesc*>& cache) { cache.clear(); }
