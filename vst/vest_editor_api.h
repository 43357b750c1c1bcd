// Flat editor functions over the adapter. Each answers 0 and changes nothing
// when the adapter is null or has no (open) editor.
#pragma once

#include <cstdint>

class CVeST;

int VeSTCreateEditor(CVeST* adapter, int32_t width, int32_t height);
int VeSTGetEditorSize(CVeST* adapter, int32_t* width, int32_t* height);
int VeSTRedraw(CVeST* adapter);
