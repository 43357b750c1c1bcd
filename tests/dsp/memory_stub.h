// Test stand-in for the runtime's script memory: same page table, plus a switch
// that makes page allocation fail so the dummy-cell path can be exercised.
#pragma once

extern bool memoryStubFailAllocation;
