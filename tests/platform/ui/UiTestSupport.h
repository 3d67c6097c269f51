#pragma once
// GoogleTest printers for Qt texts, so failed comparisons show the texts.

#include "support/PrintTexts.h"
