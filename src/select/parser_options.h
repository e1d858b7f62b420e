// What the log parser takes from the configuration: IGNOREQWK, RATING and
// the $CUSTOM search texts.
#pragma once

#include "common/settings.h"
#include "config/text_stores.h"
#include "log/log_parser.h"

namespace mdr {

ParserOptions parserOptionsFor(const Settings& settings, const TextStores& stores);

}  // namespace mdr
