/*
 * Picks the parser's options out of the configuration; customSearches stays unset without a
 * $CUSTOM block, going by the flag and not by the texts.
 */
#include "select/parser_options.h"

namespace mdr {

ParserOptions parserOptionsFor(const Settings& settings, const TextStores& stores) {
  ParserOptions options;
  options.ignoreQwk = settings.ignoreQwk;
  options.rating = settings.rating;
  if (stores.customBlockSeen) {
    options.customSearches.emplace();
    for (size_t k = 0; k < 26; ++k) (*options.customSearches)[k] = stores.custom[k].search;
  }
  return options;
}

}  // namespace mdr
