#pragma once

// The field text helpers moved to core so that the import shares them.
#include "core/fieldtext.h"
