/*
 * Gives a PostgreSQL session Oracle's versions of date, number and string functions, as a table of
 * CREATE FUNCTION statements for the session's temporary schema. One function returns a query that
 * tells whether the session already has them, the other the script that creates them. The check
 * has to come first, because the statements are plain CREATE FUNCTION and fail when a function
 * exists already. The functions vanish with the session, so a new connection needs them again.
 * PostgreSQL doesn't search the temporary schema for function names, so both the statements that
 * use them and the bodies that call each other must write pg_temp.
 */
#include "PostgresFunctions.h"

#include <iterator>

namespace {

// Simple SQL functions, which PostgreSQL inlines into the statement that calls them.
const char* const definitions[] = {
    // TRUNC and ROUND of dates with Oracle's format units.
    "CREATE FUNCTION pg_temp.date_unit(text) RETURNS text LANGUAGE sql IMMUTABLE AS "
    "$$SELECT CASE upper(trim($1)) WHEN 'MM' THEN 'month' WHEN 'MON' THEN 'month' WHEN 'MONTH' "
    "THEN 'month' WHEN 'RM' THEN 'month' WHEN 'YYYY' THEN 'year' WHEN 'YEAR' THEN 'year' WHEN "
    "'YY' THEN 'year' WHEN 'Y' THEN 'year' WHEN 'RRRR' THEN 'year' WHEN 'Q' THEN 'quarter' WHEN "
    "'IW' THEN 'week' WHEN 'HH' THEN 'hour' WHEN 'HH24' THEN 'hour' WHEN 'MI' THEN 'minute' WHEN "
    "'DD' THEN 'day' WHEN 'DDD' THEN 'day' WHEN 'J' THEN 'day' ELSE 'ORA-01898: ' || $1 END$$",
    "CREATE FUNCTION pg_temp.trunc(timestamp) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE "
    "AS 'SELECT date_trunc(''day'', $1)::timestamp(0)'",
    "CREATE FUNCTION pg_temp.trunc(timestamp, text) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE "
    "AS 'SELECT date_trunc(pg_temp.date_unit($2), $1)::timestamp(0)'",
    "CREATE FUNCTION pg_temp.trunc(numeric) RETURNS numeric LANGUAGE sql IMMUTABLE "
    "AS 'SELECT pg_catalog.trunc($1)'",
    "CREATE FUNCTION pg_temp.trunc(numeric, integer) RETURNS numeric LANGUAGE sql IMMUTABLE "
    "AS 'SELECT pg_catalog.trunc($1, $2)'",
    "CREATE FUNCTION pg_temp.trunc(double precision) RETURNS double precision LANGUAGE sql "
    "IMMUTABLE AS 'SELECT pg_catalog.trunc($1)'",
    // A date rounds up from the middle of its unit: noon, the 16th, the 1st of July, the 16th
    // of the quarter's second month, Thursday noon.
    "CREATE FUNCTION pg_temp.round(timestamp, text) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE "
    "AS $$SELECT CASE pg_temp.date_unit($2) "
    "WHEN 'day' THEN date_trunc('day', $1 + interval '12 hours') "
    "WHEN 'month' THEN date_trunc('month', $1 + interval '1 month' * (extract(day FROM $1) >= "
    "16)::int) "
    "WHEN 'year' THEN date_trunc('year', $1 + interval '1 year' * (extract(month FROM $1) >= "
    "7)::int) "
    "WHEN 'quarter' THEN date_trunc('quarter', $1 + interval '3 months' * ((extract(month FROM "
    "$1)::int - 1) % 3 * 100 + extract(day FROM $1) >= 116)::int) "
    "WHEN 'week' THEN date_trunc('week', $1 + interval '84 hours') "
    "ELSE date_trunc(pg_temp.date_unit($2), $1) END::timestamp(0)$$",
    "CREATE FUNCTION pg_temp.round(timestamp) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE "
    "AS $$SELECT pg_temp.round($1, 'DD')$$",
    "CREATE FUNCTION pg_temp.round(numeric) RETURNS numeric LANGUAGE sql IMMUTABLE "
    "AS 'SELECT pg_catalog.round($1)'",
    "CREATE FUNCTION pg_temp.round(numeric, integer) RETURNS numeric LANGUAGE sql IMMUTABLE "
    "AS 'SELECT pg_catalog.round($1, $2)'",
    "CREATE FUNCTION pg_temp.round(double precision, integer) RETURNS numeric LANGUAGE sql "
    "IMMUTABLE AS 'SELECT pg_catalog.round($1::numeric, $2)'",
    "CREATE FUNCTION pg_temp.mod(numeric, numeric) RETURNS numeric LANGUAGE sql IMMUTABLE "
    "AS 'SELECT CASE WHEN $2 = 0 THEN $1 ELSE pg_catalog.mod($1, $2) END'",
    // The quotient rounded half to even.
    "CREATE FUNCTION pg_temp.remainder(numeric, numeric) RETURNS numeric LANGUAGE sql IMMUTABLE "
    "AS $$SELECT $1 - $2 * CASE WHEN abs($1 / $2 - pg_catalog.trunc($1 / $2)) = 0.5 THEN 2 * "
    "pg_catalog.round($1 / $2 / 2) ELSE pg_catalog.round($1 / $2) END$$",
    // + and - of numbers and dates: date - date is days, date + n adds days.
    "CREATE FUNCTION pg_temp.ora_add(integer, integer) RETURNS bigint LANGUAGE sql IMMUTABLE "
    "AS 'SELECT $1::bigint + $2'",
    "CREATE FUNCTION pg_temp.ora_add(bigint, bigint) RETURNS numeric LANGUAGE sql IMMUTABLE "
    "AS 'SELECT $1::numeric + $2'",
    "CREATE FUNCTION pg_temp.ora_add(numeric, numeric) RETURNS numeric LANGUAGE sql IMMUTABLE "
    "AS 'SELECT $1 + $2'",
    "CREATE FUNCTION pg_temp.ora_add(double precision, double precision) RETURNS double "
    "precision LANGUAGE sql IMMUTABLE AS 'SELECT $1 + $2'",
    "CREATE FUNCTION pg_temp.ora_add(timestamp, double precision) RETURNS timestamp(0) LANGUAGE "
    "sql IMMUTABLE AS $$SELECT ($1 + $2 * interval '1 day')::timestamp(0)$$",
    "CREATE FUNCTION pg_temp.ora_add(double precision, timestamp) RETURNS timestamp(0) LANGUAGE "
    "sql IMMUTABLE AS $$SELECT ($2 + $1 * interval '1 day')::timestamp(0)$$",
    "CREATE FUNCTION pg_temp.ora_sub(integer, integer) RETURNS bigint LANGUAGE sql IMMUTABLE "
    "AS 'SELECT $1::bigint - $2'",
    "CREATE FUNCTION pg_temp.ora_sub(bigint, bigint) RETURNS numeric LANGUAGE sql IMMUTABLE "
    "AS 'SELECT $1::numeric - $2'",
    "CREATE FUNCTION pg_temp.ora_sub(numeric, numeric) RETURNS numeric LANGUAGE sql IMMUTABLE "
    "AS 'SELECT $1 - $2'",
    "CREATE FUNCTION pg_temp.ora_sub(double precision, double precision) RETURNS double "
    "precision LANGUAGE sql IMMUTABLE AS 'SELECT $1 - $2'",
    "CREATE FUNCTION pg_temp.ora_sub(timestamp, double precision) RETURNS timestamp(0) LANGUAGE "
    "sql IMMUTABLE AS $$SELECT ($1 - $2 * interval '1 day')::timestamp(0)$$",
    "CREATE FUNCTION pg_temp.ora_sub(timestamp, timestamp) RETURNS numeric LANGUAGE sql "
    "IMMUTABLE AS $$SELECT extract(epoch FROM $1 - $2) / 86400$$",
    // A year read as YY (2000 to 2069, 1970 to 1999) moved to the century of Oracle's RR: the
    // current one for 00 to 49 while the current year ends in 00 to 49, else the next or
    // previous one.
    "CREATE FUNCTION pg_temp.rr_year(timestamp) RETURNS timestamp(0) LANGUAGE sql STABLE "
    "AS $$SELECT ($1 + make_interval(years => (c + CASE WHEN y < 50 AND n >= 50 THEN 100 WHEN "
    "y >= 50 AND n < 50 THEN -100 ELSE 0 END + y) - extract(year FROM $1)::int))::timestamp(0) "
    "FROM (SELECT extract(year FROM $1)::int % 100 AS y, extract(year FROM "
    "localtimestamp)::int / 100 * 100 AS c, extract(year FROM localtimestamp)::int % 100 AS n) "
    "AS r$$",
    // Slovenian month names, full and abbreviated, as PostgreSQL reads them in English.
    "CREATE FUNCTION pg_temp.english_months(text) RETURNS text LANGUAGE sql IMMUTABLE "
    "AS $$SELECT regexp_replace(regexp_replace(regexp_replace(regexp_replace(regexp_replace("
    "regexp_replace(regexp_replace(regexp_replace(regexp_replace(regexp_replace(upper($1), "
    "'\\mJANUAR\\M', 'JANUARY'), '\\mFEBRUAR\\M', 'FEBRUARY'), '\\mMAREC\\M', 'MARCH'), "
    "'\\mMAJ\\M', 'MAY'), '\\mJUNIJ\\M', 'JUNE'), '\\mJULIJ\\M', 'JULY'), '\\mAVGUST\\M', "
    "'AUGUST'), '\\mOKTOBER\\M', 'OCTOBER'), '\\mAVG\\M', 'AUG'), '\\mOKT\\M', 'OCT')$$",
    // TO_CHAR without a model, by type; a number as its shortest digits with a decimal comma.
    "CREATE FUNCTION pg_temp.to_char(timestamp) RETURNS text LANGUAGE sql IMMUTABLE "
    "AS $$SELECT pg_catalog.to_char($1, 'DD.MM.YY')$$",
    "CREATE FUNCTION pg_temp.to_char(numeric) RETURNS text LANGUAGE sql IMMUTABLE "
    "AS $$SELECT translate(CASE WHEN $1 > -1 AND $1 < 1 AND $1 <> 0 THEN "
    "replace(trim_scale($1)::text, '0.', '.') ELSE trim_scale($1)::text END, '.', ',')$$",
    "CREATE FUNCTION pg_temp.to_char(double precision) RETURNS text LANGUAGE sql IMMUTABLE "
    "AS $$SELECT pg_temp.to_char($1::numeric)$$",
    "CREATE FUNCTION pg_temp.to_char(text) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT $1'",
    // || and CONCAT: NULL is the empty string, and the empty result NULL.
    "CREATE FUNCTION pg_temp.ora_concat(text, text) RETURNS text LANGUAGE sql IMMUTABLE "
    "AS $$SELECT NULLIF(concat($1, $2), '')$$",
    "CREATE FUNCTION pg_temp.ora_concat(text, numeric) RETURNS text LANGUAGE sql IMMUTABLE "
    "AS $$SELECT NULLIF(concat($1, pg_temp.to_char($2)), '')$$",
    "CREATE FUNCTION pg_temp.ora_concat(numeric, text) RETURNS text LANGUAGE sql IMMUTABLE "
    "AS $$SELECT NULLIF(concat(pg_temp.to_char($1), $2), '')$$",
    "CREATE FUNCTION pg_temp.ora_concat(numeric, numeric) RETURNS text LANGUAGE sql IMMUTABLE "
    "AS $$SELECT concat(pg_temp.to_char($1), pg_temp.to_char($2))$$",
    "CREATE FUNCTION pg_temp.ora_concat(text, double precision) RETURNS text LANGUAGE sql "
    "IMMUTABLE AS $$SELECT NULLIF(concat($1, pg_temp.to_char($2)), '')$$",
    "CREATE FUNCTION pg_temp.ora_concat(double precision, text) RETURNS text LANGUAGE sql "
    "IMMUTABLE AS $$SELECT NULLIF(concat(pg_temp.to_char($1), $2), '')$$",
    "CREATE FUNCTION pg_temp.ora_concat(text, timestamp) RETURNS text LANGUAGE sql IMMUTABLE "
    "AS $$SELECT NULLIF(concat($1, $2), '')$$",
    "CREATE FUNCTION pg_temp.ora_concat(timestamp, text) RETURNS text LANGUAGE sql IMMUTABLE "
    "AS $$SELECT NULLIF(concat($1, $2), '')$$",
    // Strings by characters; an empty result is NULL.
    "CREATE FUNCTION pg_temp.substr(text, numeric) RETURNS text LANGUAGE sql IMMUTABLE "
    "AS $$SELECT NULLIF(CASE WHEN pg_catalog.trunc($2) < 0 THEN CASE WHEN -pg_catalog.trunc($2) "
    "> length($1) THEN NULL ELSE pg_catalog.right($1, (-pg_catalog.trunc($2))::int) END ELSE "
    "pg_catalog.substr($1, greatest(pg_catalog.trunc($2), 1)::int) END, '')$$",
    "CREATE FUNCTION pg_temp.length(text) RETURNS integer LANGUAGE sql IMMUTABLE "
    "AS 'SELECT pg_catalog.length($1)'",
    "CREATE FUNCTION pg_temp.length(bytea) RETURNS integer LANGUAGE sql IMMUTABLE "
    "AS 'SELECT octet_length($1)'",
    "CREATE FUNCTION pg_temp.length(numeric) RETURNS integer LANGUAGE sql IMMUTABLE "
    "AS 'SELECT pg_catalog.length(pg_temp.to_char($1))'",
    "CREATE FUNCTION pg_temp.substr(text, numeric, numeric) RETURNS text LANGUAGE sql IMMUTABLE "
    "AS $$SELECT NULLIF(CASE WHEN pg_catalog.trunc($3) < 1 THEN NULL WHEN pg_catalog.trunc($2) "
    "< 0 THEN CASE WHEN -pg_catalog.trunc($2) > length($1) THEN NULL ELSE pg_catalog.substr($1, "
    "(length($1) + pg_catalog.trunc($2) + 1)::int, pg_catalog.trunc($3)::int) END ELSE "
    "pg_catalog.substr($1, greatest(pg_catalog.trunc($2), 1)::int, pg_catalog.trunc($3)::int) "
    "END, '')$$",
    "CREATE FUNCTION pg_temp.substr(numeric, numeric) RETURNS text LANGUAGE sql IMMUTABLE "
    "AS 'SELECT pg_temp.substr(pg_temp.to_char($1), $2)'",
    "CREATE FUNCTION pg_temp.substr(numeric, numeric, numeric) RETURNS text LANGUAGE sql "
    "IMMUTABLE AS 'SELECT pg_temp.substr(pg_temp.to_char($1), $2, $3)'",
    "CREATE FUNCTION pg_temp.instr(s text, sub text, pos numeric DEFAULT 1, occ numeric DEFAULT "
    "1) RETURNS numeric LANGUAGE plpgsql IMMUTABLE STRICT AS $$DECLARE p int := "
    "pg_catalog.trunc(pos); n int := pg_catalog.trunc(occ); found int := 0; i int; step int := "
    "1; BEGIN IF n < 1 THEN RAISE EXCEPTION 'ORA-01428: argument % is out of range', occ; END "
    "IF; IF p = 0 THEN RETURN 0; END IF; i := p; IF p < 0 THEN i := length(s) + p + 1; step "
    ":= -1; END IF; WHILE i >= 1 AND i <= length(s) LOOP IF pg_catalog.substr(s, i, "
    "length(sub)) = sub THEN found := found + 1; IF found = n THEN RETURN i; END IF; END IF; i "
    ":= i + step; END LOOP; RETURN 0; END$$",
    "CREATE FUNCTION pg_temp.lpad(text, numeric, text DEFAULT ' ') RETURNS text LANGUAGE sql "
    "IMMUTABLE AS $$SELECT NULLIF(pg_catalog.lpad($1, pg_catalog.trunc($2)::int, $3), '')$$",
    "CREATE FUNCTION pg_temp.rpad(text, numeric, text DEFAULT ' ') RETURNS text LANGUAGE sql "
    "IMMUTABLE AS $$SELECT NULLIF(pg_catalog.rpad($1, pg_catalog.trunc($2)::int, $3), '')$$",
    "CREATE FUNCTION pg_temp.lpad(numeric, numeric, text DEFAULT ' ') RETURNS text LANGUAGE "
    "sql IMMUTABLE AS $$SELECT pg_temp.lpad(pg_temp.to_char($1), $2, $3)$$",
    "CREATE FUNCTION pg_temp.rpad(numeric, numeric, text DEFAULT ' ') RETURNS text LANGUAGE "
    "sql IMMUTABLE AS $$SELECT pg_temp.rpad(pg_temp.to_char($1), $2, $3)$$",
    "CREATE FUNCTION pg_temp.ltrim(text, text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE "
    "AS $$SELECT NULLIF(pg_catalog.ltrim($1, $2), '')$$",
    "CREATE FUNCTION pg_temp.rtrim(text, text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE "
    "AS $$SELECT NULLIF(pg_catalog.rtrim($1, $2), '')$$",
    "CREATE FUNCTION pg_temp.replace(text, text, text DEFAULT NULL) RETURNS text LANGUAGE sql "
    "IMMUTABLE AS $$SELECT NULLIF(CASE WHEN $2 IS NULL THEN $1 ELSE pg_catalog.replace($1, $2, "
    "coalesce($3, '')) END, '')$$",
    "CREATE FUNCTION pg_temp.translate(text, text, text) RETURNS text LANGUAGE sql IMMUTABLE "
    "AS $$SELECT NULLIF(pg_catalog.translate($1, $2, $3), '')$$",
    "CREATE FUNCTION pg_temp.regexp_replace(text, text, text DEFAULT NULL) RETURNS text LANGUAGE "
    "sql IMMUTABLE AS $$SELECT NULLIF(pg_catalog.regexp_replace($1, $2, coalesce($3, ''), 1, "
    "0), '')$$",
    // Months: the end of a month stays the end of a month.
    "CREATE FUNCTION pg_temp.last_day(timestamp) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE "
    "AS $$SELECT (date_trunc('month', $1) + interval '1 month - 1 day' + ($1 - date_trunc('day', "
    "$1)))::timestamp(0)$$",
    "CREATE FUNCTION pg_temp.add_months(timestamp, numeric) RETURNS timestamp(0) LANGUAGE sql "
    "IMMUTABLE AS $$SELECT CASE WHEN $1::date = pg_temp.last_day($1)::date THEN "
    "pg_temp.last_day($1 + make_interval(months => pg_catalog.trunc($2)::int)) ELSE ($1 + "
    "make_interval(months => pg_catalog.trunc($2)::int))::timestamp(0) END$$",
    "CREATE FUNCTION pg_temp.months_between(timestamp, timestamp) RETURNS numeric LANGUAGE sql "
    "IMMUTABLE AS $$SELECT (extract(year FROM $1) - extract(year FROM $2)) * 12 + extract(month "
    "FROM $1) - extract(month FROM $2) + CASE WHEN extract(day FROM $1) = extract(day FROM $2) "
    "OR ($1::date = pg_temp.last_day($1)::date AND $2::date = pg_temp.last_day($2)::date) THEN 0 "
    "ELSE (extract(day FROM $1) - extract(day FROM $2) + (extract(epoch FROM $1::time) - "
    "extract(epoch FROM $2::time)) / 86400) / 31 END$$",
    "CREATE FUNCTION pg_temp.next_day(timestamp, text) RETURNS timestamp(0) LANGUAGE plpgsql "
    "IMMUTABLE STRICT AS $$DECLARE d int := CASE upper(trim($2)) WHEN 'PONEDELJEK' THEN 1 WHEN "
    "'PON' THEN 1 WHEN 'MONDAY' THEN 1 WHEN 'MON' THEN 1 WHEN 'TOREK' THEN 2 WHEN 'TOR' THEN 2 "
    "WHEN 'TUESDAY' THEN 2 WHEN 'TUE' THEN 2 WHEN 'SREDA' THEN 3 WHEN 'SRE' THEN 3 WHEN "
    "'WEDNESDAY' THEN 3 WHEN 'WED' THEN 3 WHEN 'ČETRTEK' THEN 4 WHEN 'ČET' THEN 4 WHEN "
    "'THURSDAY' THEN 4 WHEN 'THU' THEN 4 WHEN 'PETEK' THEN 5 WHEN 'PET' THEN 5 WHEN 'FRIDAY' "
    "THEN 5 WHEN 'FRI' THEN 5 WHEN 'SOBOTA' THEN 6 WHEN 'SOB' THEN 6 WHEN 'SATURDAY' THEN 6 WHEN "
    "'SAT' THEN 6 WHEN 'NEDELJA' THEN 7 WHEN 'NED' THEN 7 WHEN 'SUNDAY' THEN 7 WHEN 'SUN' THEN 7 "
    "END; BEGIN IF d IS NULL THEN RAISE EXCEPTION 'ORA-01846: not a valid day of the week: %', "
    "$2; END IF; RETURN ($1 + make_interval(days => (d - extract(isodow FROM $1)::int + 6) % 7 "
    "+ 1))::timestamp(0); END$$",
    // The text of to_char: '#' as wide as Oracle's, D and G swapped to the session's.
    "CREATE FUNCTION pg_temp.ora_number_text(text, integer, boolean, boolean) RETURNS text "
    "LANGUAGE sql IMMUTABLE AS $$SELECT NULLIF(CASE WHEN strpos($1, '#') > 0 THEN repeat('#', "
    "$2) WHEN $3 THEN translate(CASE WHEN $4 THEN upper($1) ELSE $1 END, ',.', '.,') WHEN $4 "
    "THEN upper($1) ELSE $1 END, '')$$",
    "CREATE FUNCTION pg_temp.to_number(numeric) RETURNS numeric LANGUAGE sql IMMUTABLE "
    "AS 'SELECT $1'",
    "CREATE FUNCTION pg_temp.to_number(text) RETURNS numeric LANGUAGE sql IMMUTABLE "
    "AS $$SELECT replace(trim($1), ',', '.')::numeric$$",
    "CREATE FUNCTION pg_temp.to_number(text, text) RETURNS numeric LANGUAGE sql IMMUTABLE "
    "AS $$SELECT CASE WHEN upper($2) LIKE '%D%' THEN replace(regexp_replace($1, '[^0-9,+-]', "
    "'', 'g'), ',', '.') ELSE regexp_replace($1, '[^0-9.+-]', '', 'g') END::numeric$$",
};

} // namespace

// The query returns one row with one boolean. It compares the number of functions in the session's
// temporary schema with the number of entries in the table, so each entry must create exactly one
// function, and nothing else may create functions in pg_temp: one more or one less makes the
// answer false. Names and bodies are not compared, so an edited body goes unnoticed in a session
// that already has the old one.
QString postgresOracleFunctionsCheck() {
    // A session that has not yet used its temporary schema gets 0 from pg_my_temp_schema(); no
    // function matches that, the count is 0 and the answer false, not an error. The expected
    // number comes from the size of the array, so it follows when a definition is added or
    // removed.
    return QStringLiteral("SELECT count(*) = %1 FROM pg_proc WHERE pronamespace = "
                          "pg_my_temp_schema()")
        .arg(std::size(definitions));
}

// The script relies on overloading: PostgreSQL picks the variant by argument types, so ora_sub of
// two timestamps gives days as a number, while a timestamp minus a number gives a timestamp.
// Integer variants widen before they add, so 2147483647 + 1 gives 2147483648 as bigint instead of
// an overflow error. Text variants turn an empty result into NULL. A negative start in substr
// counts from the end: for 'ABCDE', -3 and 2, the start is 5 - 3 + 1 = 3 and the result 'CD'.
const QString& postgresOracleFunctions() {
    // Built at the first call and kept until the program ends, so later calls only return the
    // reference. C++ initialises a local static once even when several threads arrive together.
    static const QString script = [] {
        // The date functions rest on small sums that are easy to upset when the table is edited.
        // round by quarter adds 100 for each month into the quarter to the day: 16 May gives 1 *
        // 100 + 16 = 116 and rounds up to 1 July, 15 May gives 115 and goes back to 1 April.
        // next_day moves 1 to 7 days: from a Monday, 'TUE' gives (2 - 1 + 6) % 7 + 1 = 1, and
        // 'MON' gives 7, never the same day. rr_year, called in 2024, moves 2055 back to 1955.
        QString text;
        // The order of the table is the order of creation. By default PostgreSQL checks the body
        // of an SQL function when it is created, so a function must stand after those it calls:
        // date_unit before trunc and round, to_char before ora_concat, last_day before add_months.
        // The entries carry no semicolon of their own; it is added here. instr and next_day are
        // written in PL/pgSQL because they raise errors, and their bodies contain semicolons,
        // which the dollar quotes hide from the server; cutting the script at every semicolon
        // would break them. The text is read as UTF-8 for the Slovenian day names with Č.
        for (const char* definition : definitions)
            text += QString::fromUtf8(definition) + QLatin1String(";\n");
        return text;
    }();
    // The whole script is meant for a way of sending that accepts several statements at once; a
    // prepared statement takes only one. Sent as one simple query, it runs as a single
    // transaction, so an error in one definition leaves none of them behind and the check still
    // answers false.
    return script;
}
