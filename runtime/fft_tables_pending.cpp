// The transform tables come with the transform routines; until then there is
// nothing to prepare.
void FftEnsureInit() {}
