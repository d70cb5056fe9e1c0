#pragma once
// The bots fixture lives with the other shared fixtures.
#include "support/BotsFixture.h"
