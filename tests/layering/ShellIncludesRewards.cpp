// Compiled against the shell library alone: it must not build, because the shell sits below the
// rewards library and cannot see its headers.
#include "rewards/RewardsController.h"
