#pragma once

#include <QString>

#include <vector>

// A table of the host application that the library reads but never creates.
struct HostTable {
    QString name;
    QString createStatement;
};

// The host's tables: customers, letter types, reminder letters with the host's columns, and the
// translation tables shared by the program family.
const std::vector<HostTable>& HostTables();

// The statement that creates the host's table name (KUPCI, NPISMO, OPOMINI, ...); throws
// std::invalid_argument for a table the host does not have.
const QString& CreateHostTableStatement(const QString& name);
