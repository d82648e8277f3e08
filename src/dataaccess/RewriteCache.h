#pragma once

#include "SqlDialect.h"

#include <QHash>
#include <QString>

// The rewrites of the statements a connection ran, by statement text, so that a batch that
// runs the same statements again rewrites each once. Failed rewrites are not kept.
class RewriteCache {
public:
    explicit RewriteCache(SqlDialect::Backend backend) : backend_(backend) {}

    // The statement's rewrite; throws SqlDialect::Error as the rewrite does.
    const SqlDialect::Rewrite& rewrite(const QString& oracleSql);

private:
    static constexpr qsizetype capacity_ = 512; // statements kept before the cache starts over

    SqlDialect::Backend backend_;
    QHash<QString, SqlDialect::Rewrite> rewrites_;
};
