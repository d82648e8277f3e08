#include "TemplateQuery.h"
#include "TextHelpers.h"

#include <QTest>

class tst_TextHelpers : public QObject {
    Q_OBJECT

private slots:
    void formatAmount_data();
    void formatAmount();
    void getListField_data();
    void getListField();
    void substituteParameters_data();
    void substituteParameters();
};

void tst_TextHelpers::formatAmount_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("thousands") << "1234"
                               << "1.234,00";
    QTest::newRow("no group") << "999"
                              << "999,00";
    QTest::newRow("millions with decimals") << "1234567,5"
                                            << "1.234.567,5";
    QTest::newRow("decimals kept as they are") << "0,125"
                                               << "0,125";
    QTest::newRow("full stops dropped first") << "1.234,56"
                                              << "1.234,56";
    QTest::newRow("sixteen digits") << "1234567890123456"
                                    << "1.234.567.890.123.456,00";
    QTest::newRow("twenty-one digits, as 1e20 prints")
        << "100000000000000000000"
        << "100.000.000.000.000.000.000,00";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("no digits") << "abc"
                               << "";
    QTest::newRow("negative") << "-1234,5"
                              << "-1.234,5";
    QTest::newRow("negative small") << "-0,5"
                                    << "-0,5";
}

void tst_TextHelpers::formatAmount() {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(FormatAmount(input), expected);
}

void tst_TextHelpers::getListField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty middle field") << "a;;b" << 2 << "";
    QTest::newRow("after the empty one") << "a;;b" << 3 << "b";
    QTest::newRow("nothing after a trailing separator") << "a;b;" << 3 << "";
    QTest::newRow("trimmed") << "  SELECT 1  " << 1 << "SELECT 1";
    QTest::newRow("control characters trimmed") << "\r\nSELECT 2\t;x" << 1 << "SELECT 2";
    QTest::newRow("empty text") << "" << 1 << "";
    QTest::newRow("beyond the list") << "a;b" << 5 << "";
}

void tst_TextHelpers::getListField() {
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(QString, expected);
    QCOMPARE(GetListField(index, text), expected);
}

void tst_TextHelpers::substituteParameters_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one value") << "SELECT * FROM KUPCI WHERE ID=:ID"
                               << "5"
                               << "SELECT * FROM KUPCI WHERE ID=5  ";
    QTest::newRow("two values") << "A=:A AND B=:B"
                                << "1;2"
                                << "A=1  AND B=2  ";
    QTest::newRow("the closing blank value") << "A=:A AND B=:B"
                                             << "1"
                                             << "A=1   AND B=  ";
    QTest::newRow("empty list, two placeholders") << "A=:A AND B=:B"
                                                  << ""
                                                  << "";
    QTest::newRow("empty list, one placeholder") << "A=:A"
                                                 << ""
                                                 << "A=  ";
    QTest::newRow("fields not trimmed") << "X=:X,Y=:Y"
                                        << " 1 ;2"
                                        << "X= 1  ,Y=2  ";
    QTest::newRow("every colon counts") << "SELECT ':X' T, :Y"
                                        << "a;b"
                                        << "SELECT 'a ' T, b  ";
    QTest::newRow("double colon") << "::"
                                  << "1;2"
                                  << "1 2  ";
    QTest::newRow("a question mark counts") << "A=? B=:B"
                                            << "1;2"
                                            << "A=1  B=2  ";
    QStringList placeholders, values, filled;
    for (int i = 1; i <= 150; ++i) {
        placeholders << QStringLiteral(":P%1").arg(i);
        values << QString::number(i);
        filled << QString::number(i) + (i == 150 ? QStringLiteral("  ") : QStringLiteral(" "));
    }
    QTest::newRow("any number of values")
        << placeholders.join(',') << values.join(';') << filled.join(',');
    QTest::newRow("letters customer, letter, vessel") << "K=:KUPEC AND O=:OPOMIN"
                                                      << "1207;35;0"
                                                      << "K=1207  AND O=35 ";
}

void tst_TextHelpers::substituteParameters() {
    QFETCH(QString, sql);
    QFETCH(QString, list);
    QFETCH(QString, expected);
    QCOMPARE(SubstituteParameters(sql, list), expected);
}

QTEST_APPLESS_MAIN(tst_TextHelpers)
#include "tst_texthelpers.moc"
