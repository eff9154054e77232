// The preview window, printing to a named printer and the template editor.
#include <gtest/gtest.h>
