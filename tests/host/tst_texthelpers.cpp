/*
 * Feeds tables of texts to FormatAmount, GetListField and SubstituteParameters and compares the
 * results with the expected ones. A test function fetches its columns by the names its _data
 * function declared, so a column's name and type must be changed in both. What
 * SubstituteParameters returns is first flattened by described() into one string per statement, so
 * a single comparison covers the SQL text, the numbering of the variables and whether a value was
 * bound as a number or as text. The tests need no application object and run without one.
 */
#include "TemplateQuery.h"
#include "TextHelpers.h"

#include <QTest>

#include <algorithm>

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

// Amounts are texts with a decimal comma, and full stops count as grouping. A whole number gains
// ",00", while given decimals are neither padded nor rounded: 1234567,5 keeps its one digit and
// 0,125 its three.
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
    // Larger than a 64-bit integer can hold (about 1.8e19), so the grouping has to work on the
    // digits as text.
    QTest::newRow("twenty-one digits, as 1e20 prints")
        << "100000000000000000000"
        << "100.000.000.000.000.000.000,00";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("no digits") << "abc"
                               << "";
    // The sign stays in front and takes no part in the grouping.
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

// Fields are counted from 1 and empty ones keep their place: "a;;b" holds "a", "" and "b". An
// index past the end also gives an empty text, so the result alone does not tell an empty field
// from an absent one.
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

namespace {

// Each statement as text, then its values in placeholder order: numbers as they are, texts quoted.
QStringList described(const std::vector<TemplateStatement>& statements) {
    QStringList result;
    for (const TemplateStatement& statement : statements) {
        // Sorted by the number after the first letter, because in text order P10 would come before
        // P2 and the row with 150 values would not match.
        QStringList names = statement.variables.keys();
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.mid(1).toInt() < b.mid(1).toInt();
        });
        QStringList values;
        for (const QString& name : names) {
            const QVariant& value = statement.variables[name];
            // The quotes show the bound type: P1=5 is a number, P1='5' would be a text.
            values << name + QLatin1Char('=') +
                          (value.typeId() == QMetaType::QString
                               ? QLatin1Char('\'') + value.toString() + QLatin1Char('\'')
                               : value.toString());
        }
        result << statement.text.trimmed() + QStringLiteral(" {") + values.join(", ") +
                      QLatin1Char('}');
    }
    return result;
}

} // namespace

// Values are matched to placeholders by position, not by name. A bound placeholder becomes ":Pn "
// with a closing blank, hence the two blanks before AND in the expected texts; at the end of a
// statement described() trims it off.
void tst_TextHelpers::substituteParameters_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one value") << "SELECT * FROM KUPCI WHERE ID=:ID"
                               << "5" << QStringList{"SELECT * FROM KUPCI WHERE ID=:P1 {P1=5}"};
    QTest::newRow("two values") << "A=:A AND B=:B"
                                << "1;2" << QStringList{"A=:P1  AND B=:P2 {P1=1, P2=2}"};
    // A list one value short still works: the last placeholder gets an empty text. An empty list
    // therefore serves one placeholder, but with two it yields no statement at all.
    QTest::newRow("the closing empty value")
        << "A=:A AND B=:B"
        << "1" << QStringList{"A=:P1  AND B=:P2 {P1=1, P2=''}"};
    QTest::newRow("empty list, two placeholders") << "A=:A AND B=:B"
                                                  << "" << QStringList{};
    QTest::newRow("empty list, one placeholder") << "A=:A"
                                                 << "" << QStringList{"A=:P1 {P1=''}"};
    QTest::newRow("texts not trimmed")
        << "X=:X,Y=:Y"
        << " Novak ; 2 " << QStringList{"X=:P1 ,Y=:P2 {P1=' Novak ', P2=2}"};
    // Inside a literal the value is written into the text and no variable is bound. Its number is
    // used up all the same, so the next placeholder is P2 and not P1.
    QTest::newRow("every colon counts, in a literal too")
        << "SELECT ':X' T, :Y"
        << "a;b" << QStringList{"SELECT 'a' T, :P2 {P2='b'}"};
    QTest::newRow("double colon") << "::"
                                  << "1;2" << QStringList{":P1 :P2 {P1=1, P2=2}"};
    QTest::newRow("a question mark counts") << "A=? B=:B"
                                            << "1;2" << QStringList{"A=:P1  B=:P2 {P1=1, P2=2}"};
    QStringList placeholders, values, bound, numbers;
    for (int i = 1; i <= 150; ++i) {
        placeholders << QStringLiteral(":P%1").arg(i);
        values << QString::number(i);
        bound << QStringLiteral(":P%1 ").arg(i);
        // arg() fills both %1 marks, giving "P7=7" for 7.
        numbers << QStringLiteral("P%1=%1").arg(i);
    }
    QTest::newRow("any number of values")
        << placeholders.join(',') << values.join(';')
        << QStringList{bound.join(',').trimmed() + " {" + numbers.join(", ") + "}"};
    // A surplus value, here the closing 0, is ignored.
    QTest::newRow("letters customer, letter, vessel")
        << "K=:KUPEC AND O=:OPOMIN"
        << "1207;35;0" << QStringList{"K=:P1  AND O=:P2 {P1=1207, P2=35}"};
    // A sign, an exponent, leading zeros and a point without digits on one side still make a
    // number, which is bound by its value: 1e3 as 1000, 007 as 7.
    QTest::newRow("numbers") << ":A,:B,:C,:D,:E,:F,:G"
                             << "-1;2.5;1e3;007;+4;.5;3."
                             << QStringList{":P1 ,:P2 ,:P3 ,:P4 ,:P5 ,:P6 ,:P7 {P1=-1, P2=2.5, "
                                            "P3=1000, P4=7, P5=4, P6=0.5, P7=3}"};
    QTest::newRow("not numbers") << ":A,:B,:C,:D"
                                 << "1,5;0x10;1 2;- 1"
                                 << QStringList{":P1 ,:P2 ,:P3 ,:P4 {P1='1,5', P2='0x10', "
                                                "P3='1 2', P4='- 1'}"};
    // The numbering runs on across statements, and a statement carries just the variables its own
    // text uses.
    QTest::newRow("statements from the text only")
        << "SELECT :A X FROM DUAL; SELECT :B Y FROM DUAL"
        << "1;2" << QStringList{"SELECT :P1  X FROM DUAL {P1=1}", "SELECT :P2  Y FROM DUAL {P2=2}"};
    QTest::newRow("a condition stays a value")
        << "SELECT * FROM KUPCI WHERE ID=:ID"
        << "1 OR 1=1" << QStringList{"SELECT * FROM KUPCI WHERE ID=:P1 {P1='1 OR 1=1'}"};
    QTest::newRow("a union stays a value")
        << "SELECT * FROM KUPCI WHERE ID=:ID"
        << "-1 UNION SELECT sql FROM sqlite_master"
        << QStringList{"SELECT * FROM KUPCI WHERE ID=:P1 {P1='-1 UNION SELECT sql FROM "
                       "sqlite_master'}"};
    QTest::newRow("a comment stays a value")
        << "SELECT * FROM KUPCI WHERE ID=:ID AND 1=0"
        << "1 --" << QStringList{"SELECT * FROM KUPCI WHERE ID=:P1  AND 1=0 {P1='1 --'}"};
    // The semicolon in the list separates values, so the second part is a surplus value and never
    // becomes SQL text.
    QTest::newRow("a separator in the list is no statement")
        << "SELECT * FROM KUPCI WHERE ID=:ID"
        << "1; DELETE FROM KUPCI" << QStringList{"SELECT * FROM KUPCI WHERE ID=:P1 {P1=1}"};
    // A value written into a literal has its single quotes doubled, so the literal ends where the
    // template ends it. The empty braces show that nothing was bound.
    QTest::newRow("a quote cannot leave the literal")
        << "SELECT * FROM KUPCI WHERE PRIIMEK=':P'"
        << "x' OR 'a'='a" << QStringList{"SELECT * FROM KUPCI WHERE PRIIMEK='x'' OR ''a''=''a' {}"};
    QTest::newRow("a double quote cannot leave the name")
        << "SELECT 1 \":N\" FROM DUAL"
        << "a\" FROM KUPCI --" << QStringList{"SELECT 1 \"a\"\" FROM KUPCI --\" FROM DUAL {}"};
    QTest::newRow("a placeholder in a comment takes its value away")
        << "SELECT 1 X FROM DUAL /* :A */ WHERE 1=:B"
        << "*/ UNION SELECT 2 FROM DUAL /*;1"
        << QStringList{"SELECT 1 X FROM DUAL /*  */ WHERE 1=:P2 {P2=1}"};
    // Without a closing quote the rest of the text belongs to the literal, and it stays unchanged
    // with no value put in.
    QTest::newRow("an unclosed literal is left as written")
        << "SELECT 'x :A FROM DUAL"
        << "1" << QStringList{"SELECT 'x :A FROM DUAL {}"};
}

void tst_TextHelpers::substituteParameters() {
    QFETCH(QString, sql);
    QFETCH(QString, list);
    QFETCH(QStringList, expected);
    QCOMPARE(described(SubstituteParameters(sql, list)), expected);
}

QTEST_APPLESS_MAIN(tst_TextHelpers)
#include "tst_texthelpers.moc"
