#pragma once

#include "OraclePrevod.h"
#include "ProgramFolder.h"
#include "SharedProfiles.h"
#include "TestDatabase.h"
#include "TranslationTables.h"
#include "UserInteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>

#include <memory>

// What the translation component's suites have around each test: a database with the
// translation tables, its folder as the program folder, the messages shown recorded, and
// components on its session.
class ComponentFixture {
protected:
    // The database with empty translation tables; the suite adds its rows and commits.
    void setUpFixture() {
        database_ = std::make_unique<TestDatabase>();
        session_ = database_->connect();
        CreateTranslationTables(*session_);
        SharedProfiles::Clear();
        SetProgramFolder(database_->folder());
        messages_.clear();
        SetUserInteraction([this](const UserRequest& request) {
            messages_ << request.text;
            return UserAnswer{};
        });
    }

    void tearDownFixture() {
        SetUserInteraction({});
        SetProgramFolder({});
        SharedProfiles::Clear();
        session_.reset();
        database_.reset();
    }

    // A component on the test session, as the data module sets it up.
    std::unique_ptr<TOraclePrevod> component() {
        auto prevod = std::make_unique<TOraclePrevod>();
        prevod->SetProgramName(QStringLiteral("SORVI"));
        prevod->SetSession(session_.get());
        return prevod;
    }

    QString path(const QString& name) const { return database_->folder() + u'/' + name; }

    // Writes a file of the program folder (or of a folder under it).
    void writeFile(const QString& name, const QByteArray& content) {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    qint64 rows(const QString& table) { return committedRows(*database_, table); }
    QString value(const QString& sql) { return run(*database_->connect(), sql)->FieldAsString(0); }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
    QStringList messages_;
};
