// The movie reader of the media tests, built into this test program too, so that the
// movie of the whole road is checked the same way.
#include "platform/media/MovieProbe.cpp" // NOLINT(bugprone-suspicious-include)
