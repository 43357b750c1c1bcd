#include "effects/common/widget_logic.h"
#include <gtest/gtest.h>
