#include "RewriteCache.h"

const SqlDialect::Rewrite& RewriteCache::rewrite(const QString& oracleSql) {
    const auto found = rewrites_.constFind(oracleSql);
    if (found != rewrites_.cend())
        return *found;
    SqlDialect::Rewrite rewrite = SqlDialect::rewrite(oracleSql, backend_);
    // Statements composed with their values would grow the cache without end.
    if (rewrites_.size() >= capacity_)
        rewrites_.clear();
    return *rewrites_.insert(oracleSql, std::move(rewrite));
}
