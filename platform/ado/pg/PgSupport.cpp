/*
 * Builds, as text, the SQL that gives a database the types, functions, operators and triggers the
 * dialect leans on; nothing here talks to a server, the caller runs what it gets. An installation
 * runs prepareSql(), then the citext and collation queries, and passes their two answers to
 * installSql(). That method joins fixed templates with generated overloads and operators, all
 * carrying the same placeholders, and fills these in once at the end. The script can run again
 * over a database that already has the objects: functions are replaced in place, while domains and
 * operators that exist are kept. The last two methods give the calls made around single
 * statements.
 */
#include "PgSupport.h"

#include "PgDialect.h"

#include <QStringList>

namespace {

// Each type listed here gets eleven overloads in textFunctionOverloads(): five that return text
// and six more for lengths, values and searches. The types are kept apart because the text of a
// number depends on its type: a real 0.1 widened to double precision would read as
// 0.10000000149011612.
const char* const numberTypes[] = {"smallint", "integer", "bigint", "numeric", "real", "double precision"};

// Placeholders of the templates below: {S} the support schema, {C} the
// qualified citext type, {COLL} the COLLATE clause of texts (or nothing).
QString fill(QString sql, const QString& schema, const QString& citext, const QString& collate)
{
    // The schema goes in as it stands, both as an identifier and inside string literals such as
    // '{S}.bit'::regtype and the list of skipped schemas, so it has to be a plain lower-case name
    // that needs no quotes. The tokens cannot be mistaken for one another, since {C} with its
    // closing brace does not occur in {COLL}, and the empty '{}' arrays and JSON objects of the
    // templates match none of them.
    return sql.replace(QLatin1String("{S}"), schema)
        .replace(QLatin1String("{C}"), citext)
        .replace(QLatin1String("{COLL}"), collate);
}

// Wraps one SQL expression into a complete function definition, still with placeholders for
// fill(). The body stands between $f$ marks, so it may hold quotes but not $f$ itself. CREATE OR
// REPLACE keeps the identity of an existing function, so operators and indexes built on it stay
// valid; PostgreSQL refuses it when the return type differs, and such a change needs a DROP first.
QString sqlFunction(const QString& signature, const QString& returns, const QString& body,
                    const char* volatility = "IMMUTABLE")
{
    // The four texts go in with one call of arg(), which does not look for markers inside the
    // texts it inserts; a chain of single calls would also replace a %1 that came in with a body.
    return QStringLiteral("CREATE OR REPLACE FUNCTION {S}.%1 RETURNS %2 LANGUAGE sql %3 AS $f$ %4 $f$;\n")
        .arg(signature, returns, QLatin1String(volatility), body);
}

// PostgreSQL has no CREATE OR REPLACE for operators, so an existing one raises duplicate_function,
// and the DO block catches that without spoiling the surrounding transaction. An operator that
// exists therefore keeps the function it was made with: a new body of that function takes effect,
// another function name here does not. The function must already exist with exactly these argument
// types, which also pick the right one among overloads of the same name.
QString createOperator(const QString& op, const QString& left, const QString& right, const QString& function)
{
    return QStringLiteral("DO $o$ BEGIN CREATE OPERATOR {S}.%1 (LEFTARG = %2, RIGHTARG = %3, FUNCTION = {S}.%4);"
                          " EXCEPTION WHEN duplicate_function THEN NULL; END $o$;\n")
        .arg(op, left, right, function);
}

const char* const domainsAndTriggers = R"SQL(
GRANT USAGE ON SCHEMA {S} TO PUBLIC;
DO $d$ BEGIN CREATE DOMAIN {S}.bit AS integer; EXCEPTION WHEN duplicate_object THEN NULL; END $d$;
-- A database made when the yes/no domain was smallint: its columns widen to
-- integer, so that any non-zero number reaches the trigger that stores it as
-- 1. Where that cannot be done (a view over such a column, a table of
-- another owner) the block undoes itself and says so.
DO $w$
DECLARE r record;
BEGIN
  IF (SELECT typbasetype FROM pg_catalog.pg_type WHERE oid = '{S}.bit'::regtype) = 'pg_catalog.int2'::regtype THEN
    CREATE DOMAIN {S}.bit_wide AS integer;
    FOR r IN SELECT a.attrelid::regclass AS tbl, a.attname
               FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid
              WHERE a.atttypid = '{S}.bit'::regtype AND c.relkind IN ('r', 'p') AND NOT a.attisdropped LOOP
      EXECUTE pg_catalog.format('ALTER TABLE %s ALTER COLUMN %I TYPE {S}.bit_wide', r.tbl, r.attname);
    END LOOP;
    DROP DOMAIN {S}.bit;
    ALTER DOMAIN {S}.bit_wide RENAME TO bit;
  END IF;
EXCEPTION WHEN OTHERS THEN
  RAISE WARNING 'yes/no columns stay smallint: %', SQLERRM;
END $w$;
DO $d$ BEGIN CREATE DOMAIN {S}.money AS numeric(19,4); EXCEPTION WHEN duplicate_object THEN NULL; END $d$;
-- Amounts keep to the range of a currency value, as on the embedded engine.
DO $d$ BEGIN
  ALTER DOMAIN {S}.money ADD CONSTRAINT money_range
    CHECK (VALUE BETWEEN -922337203685477.5808 AND 922337203685477.5807);
EXCEPTION WHEN duplicate_object OR check_violation THEN NULL;
END $d$;
DO $d$ BEGIN CREATE DOMAIN {S}.ntext AS {C} {COLL}; EXCEPTION WHEN duplicate_object THEN NULL; END $d$;

-- Text and binary types with a length are domains named after it, made on
-- first use by whoever defines a column of that length.
CREATE OR REPLACE FUNCTION {S}.ensure_length_domains(text_lengths integer[], binary_lengths integer[])
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $f$
DECLARE n integer;
BEGIN
  FOREACH n IN ARRAY coalesce(text_lengths, '{}') LOOP
    IF n > 0 AND to_regtype('{S}.nvarchar_' || n) IS NULL THEN
      BEGIN
        EXECUTE format('CREATE DOMAIN {S}.%I AS {C} {COLL} CONSTRAINT text_length CHECK (char_length(VALUE) <= %s)',
                       'nvarchar_' || n, n);
      EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL;
      END;
    END IF;
  END LOOP;
  FOREACH n IN ARRAY coalesce(binary_lengths, '{}') LOOP
    IF n > 0 AND to_regtype('{S}.varbinary_' || n) IS NULL THEN
      BEGIN
        EXECUTE format('CREATE DOMAIN {S}.%I AS bytea CONSTRAINT binary_length CHECK (octet_length(VALUE) <= %s)',
                       'varbinary_' || n, n);
      EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL;
      END;
    END IF;
  END LOOP;
END $f$;

-- Yes/no columns keep SQL Server's bit values: any non-zero value written
-- is stored as 1 and Null as 0. The trigger's arguments name the columns.
CREATE OR REPLACE FUNCTION {S}.normalize_bits() RETURNS trigger LANGUAGE plpgsql AS $f$
DECLARE
  row_values jsonb := pg_catalog.to_jsonb(NEW);
  patch jsonb := '{}';
  c text;
  v jsonb;
BEGIN
  FOREACH c IN ARRAY TG_ARGV LOOP
    v := row_values -> c;
    IF v IS NULL OR pg_catalog.jsonb_typeof(v) = 'null' THEN
      patch := patch || pg_catalog.jsonb_build_object(c, 0);
    ELSIF v::text NOT IN ('0', '1') THEN
      patch := patch || pg_catalog.jsonb_build_object(c, 1);
    END IF;
  END LOOP;
  IF patch <> '{}'::jsonb THEN
    NEW := pg_catalog.jsonb_populate_record(NEW, patch);
  END IF;
  RETURN NEW;
END $f$;

CREATE OR REPLACE FUNCTION {S}.sync_bit_trigger(table_name text) RETURNS void LANGUAGE plpgsql AS $f$
DECLARE
  tbl regclass := pg_catalog.format('%I.%I', pg_catalog.current_schema(), table_name)::regclass;
  cols text;
BEGIN
  SELECT pg_catalog.string_agg(pg_catalog.quote_literal(a.attname), ', ' ORDER BY a.attnum) INTO cols
    FROM pg_catalog.pg_attribute a
   WHERE a.attrelid = tbl AND a.attnum > 0 AND NOT a.attisdropped AND a.atttypid = '{S}.bit'::regtype;
  IF cols IS NULL THEN
    EXECUTE pg_catalog.format('DROP TRIGGER IF EXISTS orvela_bits ON %s', tbl);
  ELSE
    EXECUTE pg_catalog.format('CREATE OR REPLACE TRIGGER orvela_bits BEFORE INSERT OR UPDATE ON %s'
                              ' FOR EACH ROW EXECUTE FUNCTION {S}.normalize_bits(%s)', tbl, cols);
  END IF;
END $f$;

-- @@IDENTITY: the session's last identity value, Null before the first.
CREATE OR REPLACE FUNCTION {S}.last_identity() RETURNS bigint LANGUAGE plpgsql VOLATILE AS $f$
BEGIN
  RETURN pg_catalog.lastval();
EXCEPTION WHEN object_not_in_prerequisite_state THEN
  RETURN NULL;
END $f$;

-- VAL: the number at the start of a text (blanks ignored), 0 when none.
CREATE OR REPLACE FUNCTION {S}.val(s text) RETURNS double precision LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN s IS NULL THEN NULL ELSE COALESCE(
    (SELECT pg_catalog.translate(m[1], 'dD', 'ee')::double precision
       FROM pg_catalog.regexp_match(pg_catalog.regexp_replace(s, '[ \t\r\n]', '', 'g'),
                                    '^([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eEdD][+-]?[0-9]+)?)') AS m),
    0) END
$f$;

CREATE OR REPLACE FUNCTION {S}.to_bit(numeric) RETURNS smallint LANGUAGE sql IMMUTABLE AS $f$
  SELECT (CASE WHEN $1 IS NULL THEN NULL WHEN $1 <> 0 THEN 1 ELSE 0 END)::smallint $f$;
CREATE OR REPLACE FUNCTION {S}.to_bit(double precision) RETURNS smallint LANGUAGE sql IMMUTABLE AS $f$
  SELECT (CASE WHEN $1 IS NULL THEN NULL WHEN $1 <> 0 THEN 1 ELSE 0 END)::smallint $f$;
CREATE OR REPLACE FUNCTION {S}.to_bit(boolean) RETURNS smallint LANGUAGE sql IMMUTABLE AS $f$
  SELECT $1::integer::smallint $f$;
CREATE OR REPLACE FUNCTION {S}.to_bit(text) RETURNS smallint LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN pg_catalog.lower($1) = 'true' THEN 1::smallint
              WHEN pg_catalog.lower($1) = 'false' THEN 0::smallint
              ELSE {S}.to_bit(pg_catalog.btrim($1)::numeric) END $f$;

-- A value assigned to a whole-number column is rounded half to even, as the
-- embedded engine and Jet round it (PostgreSQL rounds a decimal half away
-- from zero; its double precision already rounds half to even).
CREATE OR REPLACE FUNCTION {S}.into_whole(numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN pg_catalog.abs($1 - pg_catalog.trunc($1)) = 0.5 THEN 2 * pg_catalog.round($1 / 2)
              ELSE pg_catalog.round($1) END $f$;
CREATE OR REPLACE FUNCTION {S}.into_whole(double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $f$
  SELECT $1 $f$;
CREATE OR REPLACE FUNCTION {S}.into_whole(smallint) RETURNS smallint LANGUAGE sql IMMUTABLE AS $f$
  SELECT $1 $f$;
CREATE OR REPLACE FUNCTION {S}.into_whole(integer) RETURNS integer LANGUAGE sql IMMUTABLE AS $f$
  SELECT $1 $f$;
CREATE OR REPLACE FUNCTION {S}.into_whole(bigint) RETURNS bigint LANGUAGE sql IMMUTABLE AS $f$
  SELECT $1 $f$;

-- A value assigned to a date column lies in the years 100 to 9999, the range
-- of the embedded engine's dates; a number is a day serial (days since
-- 1899-12-30, the fraction the time of that day, whatever the sign).
CREATE OR REPLACE FUNCTION {S}.into_datetime(timestamp) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF $1 < '0100-01-01' OR $1 >= '10000-01-01' THEN
    RAISE EXCEPTION 'date % outside the years 100 to 9999', $1 USING ERRCODE = 'numeric_value_out_of_range';
  END IF;
  RETURN $1;
END $f$;
CREATE OR REPLACE FUNCTION {S}.into_datetime(timestamptz) RETURNS timestamp LANGUAGE sql STABLE AS $f$
  SELECT {S}.into_datetime($1::timestamp) $f$;
CREATE OR REPLACE FUNCTION {S}.into_datetime(text) RETURNS timestamp LANGUAGE sql STABLE AS $f$
  SELECT {S}.into_datetime($1::timestamp) $f$;
CREATE OR REPLACE FUNCTION {S}.into_datetime(numeric) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  days numeric;
  seconds numeric;
BEGIN
  IF $1 IS NULL THEN
    RETURN NULL;
  END IF;
  IF $1 <= -657435 OR $1 >= 2958466 OR $1 = 'NaN' THEN
    RAISE EXCEPTION 'day serial % outside the years 100 to 9999', $1 USING ERRCODE = 'numeric_value_out_of_range';
  END IF;
  days := pg_catalog.trunc($1);
  seconds := pg_catalog.round(pg_catalog.abs($1 - days) * 86400);
  IF seconds >= 86400 THEN
    seconds := seconds - 86400;
    days := days + 1;
  END IF;
  RETURN timestamp '1899-12-30' + days * interval '1 day' + seconds * interval '1 second';
END $f$;
CREATE OR REPLACE FUNCTION {S}.into_datetime(double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $f$
  SELECT {S}.into_datetime($1::numeric) $f$;

-- LEN ignores trailing blanks.
CREATE OR REPLACE FUNCTION {S}.len(text) RETURNS integer LANGUAGE sql IMMUTABLE AS $f$
  SELECT pg_catalog.length(pg_catalog.rtrim($1)) $f$;

-- CHARINDEX(find, search[, start]): 1-based, 0 when absent, without regard to case.
CREATE OR REPLACE FUNCTION {S}.charindex(text, text) RETURNS integer LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN $1 = '' THEN 0
              ELSE pg_catalog.strpos(pg_catalog.lower($2 {COLL}), pg_catalog.lower($1 {COLL})) END $f$;
CREATE OR REPLACE FUNCTION {S}.charindex(text, text, integer) RETURNS integer LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN $3 IS NULL THEN NULL
              WHEN $3 <= 1 THEN {S}.charindex($1, $2)
              ELSE (SELECT CASE WHEN p = 0 THEN 0 ELSE p + $3 - 1 END
                      FROM {S}.charindex($1, pg_catalog.substr($2, $3)) AS p) END $f$;

CREATE OR REPLACE FUNCTION {S}.round(double precision, integer) RETURNS double precision LANGUAGE sql IMMUTABLE AS $f$
  SELECT pg_catalog.round($1::numeric, $2)::double precision $f$;
CREATE OR REPLACE FUNCTION {S}.round(double precision, integer, integer) RETURNS double precision LANGUAGE sql IMMUTABLE AS $f$
  SELECT (CASE WHEN $3 = 0 THEN pg_catalog.round($1::numeric, $2)
               ELSE pg_catalog.trunc($1::numeric, $2) END)::double precision $f$;
CREATE OR REPLACE FUNCTION {S}.round(numeric, integer, integer) RETURNS numeric LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN $3 = 0 THEN pg_catalog.round($1, $2) ELSE pg_catalog.trunc($1, $2) END $f$;

CREATE OR REPLACE FUNCTION {S}.year(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $f$
  SELECT pg_catalog.date_part('year', $1)::integer $f$;
CREATE OR REPLACE FUNCTION {S}.month(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $f$
  SELECT pg_catalog.date_part('month', $1)::integer $f$;
CREATE OR REPLACE FUNCTION {S}.day(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $f$
  SELECT pg_catalog.date_part('day', $1)::integer $f$;
CREATE OR REPLACE FUNCTION {S}.newid() RETURNS uuid LANGUAGE sql VOLATILE AS $f$
  SELECT pg_catalog.gen_random_uuid() $f$;
CREATE OR REPLACE FUNCTION {S}.space(integer) RETURNS {C} LANGUAGE sql IMMUTABLE AS $f$
  SELECT pg_catalog.repeat(' ', $1)::{C} $f$;
CREATE OR REPLACE FUNCTION {S}.replicate(text, integer) RETURNS {C} LANGUAGE sql IMMUTABLE AS $f$
  SELECT pg_catalog.repeat($1, $2)::{C} $f$;

-- text + text joins the texts, as SQL Server's + does; numbers still add.
CREATE OR REPLACE FUNCTION {S}.text_plus(text, text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT $1 OPERATOR(pg_catalog.||) $2 $f$;
CREATE OR REPLACE FUNCTION {S}.citext_plus({C}, {C}) RETURNS {C} LANGUAGE sql IMMUTABLE AS $f$
  SELECT ($1::text OPERATOR(pg_catalog.||) $2::text)::{C} $f$;
)SQL";

// LIKE without regard to case in a form an index serves. A text column's
// LIKE compares the texts lowered under the column's collation; these
// functions do the same in plain SQL, so the server inlines them and a
// pattern with a fixed start becomes a range on an index of the lowered
// column (fold_index below). Texts without the suite's comparison rules keep
// the plain LIKE, as the server's own operators resolve it.
// SET IDENTITY_INSERT t OFF: the identity column's sequence set past the
// table's highest key, so that the next row without a key gets a new one.
// A table without an identity column has nothing to set: Null.
const char* const identityReset = R"SQL(
CREATE OR REPLACE FUNCTION {S}.identity_reset(tbl regclass) RETURNS bigint LANGUAGE plpgsql VOLATILE AS $f$
DECLARE
  col name;
  top bigint;
BEGIN
  SELECT a.attname INTO col FROM pg_catalog.pg_attribute a
   WHERE a.attrelid = tbl AND a.attidentity <> '' AND NOT a.attisdropped ORDER BY a.attnum LIMIT 1;
  IF col IS NULL THEN
    RETURN NULL;
  END IF;
  EXECUTE pg_catalog.format('SELECT MAX(%I) FROM %s', col, tbl) INTO top;
  RETURN pg_catalog.setval(pg_catalog.pg_get_serial_sequence(tbl::text, col), COALESCE(top, 0) + 1, false);
END $f$;
)SQL";

// LIKE 'Ab%' on a citext column becomes a comparison of lowered texts with 'ab%', which an index
// on fold_ci can serve as the range from 'ab' up to 'ac'; text_pattern_ops makes that possible
// under a collation other than C. The indexes store results of fold_ci, so a change in what it
// returns requires rebuilding them. The loop at the end passes over indexes whose names end in
// _ci, which keeps twins from getting twins, and a table that fails costs only a warning. Indexes
// whose first column is not citext are left alone by fold_index.
const char* const caseBlindLike = R"SQL(
CREATE OR REPLACE FUNCTION {S}.fold_ci({C}) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  SELECT pg_catalog.lower($1::pg_catalog.text) $f$;
CREATE OR REPLACE FUNCTION {S}.like_ci({C}, {C}) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  SELECT {S}.fold_ci($1) OPERATOR(pg_catalog.~~) {S}.fold_ci($2) $f$;
CREATE OR REPLACE FUNCTION {S}.like_ci({C}, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  SELECT {S}.fold_ci($1) OPERATOR(pg_catalog.~~) {S}.fold_ci($2::{C}) $f$;
CREATE OR REPLACE FUNCTION {S}.like_ci(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  SELECT $1 OPERATOR(pg_catalog.~~) $2 $f$;
CREATE OR REPLACE FUNCTION {S}.not_like_ci({C}, {C}) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  SELECT {S}.fold_ci($1) OPERATOR(pg_catalog.!~~) {S}.fold_ci($2) $f$;
CREATE OR REPLACE FUNCTION {S}.not_like_ci({C}, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  SELECT {S}.fold_ci($1) OPERATOR(pg_catalog.!~~) {S}.fold_ci($2::{C}) $f$;
CREATE OR REPLACE FUNCTION {S}.not_like_ci(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  SELECT $1 OPERATOR(pg_catalog.!~~) $2 $f$;

-- The index of the lowered texts beside an index whose first column is a
-- text (named after it with "_ci"), for the LIKE above.
CREATE OR REPLACE PROCEDURE {S}.fold_index(index_name text) LANGUAGE plpgsql AS $f$
DECLARE
  idx regclass := pg_catalog.to_regclass(index_name);
  tbl regclass;
  col name;
BEGIN
  IF idx IS NULL THEN
    RETURN;
  END IF;
  SELECT i.indrelid::regclass, a.attname INTO tbl, col
    FROM pg_catalog.pg_index i
    JOIN pg_catalog.pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0]
   WHERE i.indexrelid = idx AND i.indkey[0] <> 0
     AND pg_catalog.format_type(COALESCE(
           (SELECT t.typbasetype FROM pg_catalog.pg_type t WHERE t.oid = a.atttypid AND t.typtype = 'd'),
           a.atttypid), NULL) LIKE '%citext';
  IF col IS NULL THEN
    RETURN;
  END IF;
  EXECUTE pg_catalog.format('CREATE INDEX IF NOT EXISTS %I ON %s ({S}.fold_ci(%I) text_pattern_ops)',
                            (SELECT c.relname FROM pg_catalog.pg_class c WHERE c.oid = idx) || '_ci', tbl, col);
END $f$;
-- Databases made before: every text index gets its lowered twin once.
DO $x$
DECLARE r record;
BEGIN
  FOR r IN SELECT pg_catalog.format('%I.%I', n.nspname, c.relname) AS idx
             FROM pg_catalog.pg_index i
             JOIN pg_catalog.pg_class c ON c.oid = i.indexrelid
             JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
            WHERE n.nspname NOT IN ('pg_catalog', 'information_schema', '{S}') AND n.nspname NOT LIKE 'pg_%'
              AND c.relname NOT LIKE '%\_ci' LOOP
    BEGIN
      CALL {S}.fold_index(r.idx);
    EXCEPTION WHEN OTHERS THEN
      RAISE WARNING 'no index of lowered texts beside %: %', r.idx, SQLERRM;
    END;
  END LOOP;
END $x$;
)SQL";

// Functions of texts that SQL Server also applies to numbers (converting them
// to text) and that keep the comparison rules of the text they return.
QString textFunctionOverloads()
{
    // PostgreSQL does not turn a number into text implicitly when it looks for a function, so
    // LEFT(2024, 2) would find none without an overload for the number's type. Returning citext
    // keeps later comparisons of the result blind to case.
    QString sql;
    QStringList textArgs = {QStringLiteral("{C}")};
    for (const char* t : numberTypes)
        textArgs.append(QLatin1String(t));
    for (const QString& t : textArgs) {
        // The cast, together with the pg_catalog prefix in the bodies, makes each function call
        // the server's built-in one on plain text, whatever search path the caller has, and not
        // the overload being defined.
        const QString asText = QStringLiteral("$1::pg_catalog.text");
        sql += sqlFunction(QStringLiteral("left(%1, integer)").arg(t), QStringLiteral("{C}"),
                           QStringLiteral("SELECT pg_catalog.left(%1, $2)::{C}").arg(asText));
        sql += sqlFunction(QStringLiteral("right(%1, integer)").arg(t), QStringLiteral("{C}"),
                           QStringLiteral("SELECT pg_catalog.right(%1, $2)::{C}").arg(asText));
        sql += sqlFunction(QStringLiteral("substring(%1, integer, integer)").arg(t), QStringLiteral("{C}"),
                           QStringLiteral("SELECT pg_catalog.substr(%1, $2, $3)::{C}").arg(asText));
        sql += sqlFunction(QStringLiteral("upper(%1)").arg(t), QStringLiteral("{C}"),
                           QStringLiteral("SELECT pg_catalog.upper(%1)::{C}").arg(asText));
        sql += sqlFunction(QStringLiteral("lower(%1)").arg(t), QStringLiteral("{C}"),
                           QStringLiteral("SELECT pg_catalog.lower(%1)::{C}").arg(asText));
    }
    // Numbers only: the versions for text are part of domainsAndTriggers, and the charindex
    // overloads call them, so that script has to run first.
    for (const char* n : numberTypes) {
        const QString t = QLatin1String(n);
        // Counts the characters the server prints, sign and trailing decimals included: -12 gives
        // 3 and a numeric 2.50 gives 4. There are no trailing blanks to strip as in the text
        // version.
        sql += sqlFunction(QStringLiteral("len(%1)").arg(t), QStringLiteral("integer"),
                           QStringLiteral("SELECT pg_catalog.length($1::pg_catalog.text)"));
        // A number is its own value, so it skips the parsing that the text version does; Null
        // stays Null.
        sql += sqlFunction(QStringLiteral("val(%1)").arg(t), QStringLiteral("double precision"),
                           QStringLiteral("SELECT $1::double precision"));
        // CHARINDEX('3', 1234) searches the text '1234' and returns 3. The next three overloads
        // cover a start position and a number as the text to look for.
        sql += sqlFunction(QStringLiteral("charindex(text, %1)").arg(t), QStringLiteral("integer"),
                           QStringLiteral("SELECT {S}.charindex($1, $2::pg_catalog.text)"));
        sql += sqlFunction(QStringLiteral("charindex(text, %1, integer)").arg(t), QStringLiteral("integer"),
                           QStringLiteral("SELECT {S}.charindex($1, $2::pg_catalog.text, $3)"));
        sql += sqlFunction(QStringLiteral("charindex(%1, text)").arg(t), QStringLiteral("integer"),
                           QStringLiteral("SELECT {S}.charindex($1::pg_catalog.text, $2)"));
        sql += sqlFunction(QStringLiteral("charindex(%1, text, integer)").arg(t), QStringLiteral("integer"),
                           QStringLiteral("SELECT {S}.charindex($1::pg_catalog.text, $2, $3)"));
    }
    return sql;
}

// A text compared with a number is read as a number, as SQL Server converts
// the text to the number's type: LEFT(dFactura, 4) = 2024.
QString comparisonOperators()
{
    struct Op { const char* op; const char* name; };
    // The name stands for the operator inside function names, where the symbol itself could not
    // appear.
    const Op ops[] = {{"=", "eq"}, {"<>", "ne"}, {"<", "lt"}, {">", "gt"}, {"<=", "le"}, {">=", "ge"}};
    QString sql;
    const QStringList texts = {QStringLiteral("text"), QStringLiteral("{C}")};
    for (const QString& text : texts) {
        // {C} becomes a type name qualified with its schema, which cannot be part of a function
        // name, so a short tag takes its place. For "=" the pair of functions is then
        // citext_eq_numeric and numeric_eq_citext.
        const QString tag = text == u"text" ? QStringLiteral("text") : QStringLiteral("citext");
        for (const Op& o : ops) {
            const QString op = QLatin1String(o.op);
            const QString leftName = QStringLiteral("%1_%2_numeric").arg(tag, QLatin1String(o.name));
            const QString rightName = QStringLiteral("numeric_%1_%2").arg(QLatin1String(o.name), tag);
            // The text is converted, not the number, so the comparison goes by value: '007' = 7
            // holds, and '10' > 9 holds although it would not between texts. A text that is no
            // number raises the server's conversion error, and Null gives Null. Whole numbers
            // reach these operators too, because PostgreSQL casts them to numeric implicitly.
            sql += sqlFunction(QStringLiteral("%1(%2, numeric)").arg(leftName, text), QStringLiteral("boolean"),
                               QStringLiteral("SELECT $1::pg_catalog.text::pg_catalog.numeric %1 $2").arg(op));
            // PostgreSQL treats each order of operand types as an operator of its own, so 2024 =
            // LEFT(...) needs this mirrored function; the operands keep their places, and "<"
            // stays "<".
            sql += sqlFunction(QStringLiteral("%1(numeric, %2)").arg(rightName, text), QStringLiteral("boolean"),
                               QStringLiteral("SELECT $1 %1 $2::pg_catalog.text::pg_catalog.numeric").arg(op));
            sql += createOperator(op, text, QStringLiteral("numeric"), leftName);
            sql += createOperator(op, QStringLiteral("numeric"), text, rightName);
        }
    }
    // Joining follows ||, so Null on either side gives Null. The citext pair has its own operator
    // so that the joined text keeps comparing without regard to case.
    sql += createOperator(QStringLiteral("+"), QStringLiteral("text"), QStringLiteral("text"),
                          QStringLiteral("text_plus"));
    sql += createOperator(QStringLiteral("+"), QStringLiteral("{C}"), QStringLiteral("{C}"),
                          QStringLiteral("citext_plus"));
    // The case-blind LIKE and NOT LIKE of the dialect.
    const QStringList likeArgs[] = {{QStringLiteral("{C}"), QStringLiteral("{C}")},
                                    {QStringLiteral("{C}"), QStringLiteral("text")},
                                    {QStringLiteral("text"), QStringLiteral("text")}};
    // The left operand decides whether case counts: citext there lowers both sides, even when the
    // pattern is plain text, while text against text compares as written. like_ci and not_like_ci
    // have an overload for each of these three pairs, and a new pair needs both functions in
    // caseBlindLike first.
    for (const QStringList& args : likeArgs) {
        sql += createOperator(QStringLiteral("~~~"), args[0], args[1], QStringLiteral("like_ci"));
        sql += createOperator(QStringLiteral("!~~~"), args[0], args[1], QStringLiteral("not_like_ci"));
    }
    return sql;
}

} // namespace

int PgSupport::version()
{
    // installSql() writes this number into the database as dialect_version(). After a change to a
    // template or generator here, databases that already report the same number would keep their
    // old objects.
    return 5;
}

QString PgSupport::prepareSql()
{
    const QString s = PgDialect::supportSchema();
    // Has to run inside a transaction: SET LOCAL and the advisory lock both last until its end.
    // The lock makes two clients that meet a new database install one after the other, so its two
    // keys must be the same in all of them. Notices about things that already exist are silenced,
    // while the warnings raised by the install script still come through. A citext extension
    // already present in another schema stays there, which is why its place is looked up
    // afterwards.
    return QStringLiteral("SET LOCAL client_min_messages = warning;"
                          "SELECT pg_catalog.pg_advisory_xact_lock(7340021, 1);"
                          "CREATE SCHEMA IF NOT EXISTS %1;"
                          "CREATE EXTENSION IF NOT EXISTS citext SCHEMA %1;")
        .arg(s);
}

// Gives one row at most, as an extension is installed once per database, and none before the
// extension exists; hence it comes after prepareSql().
QString PgSupport::citextSchemaQuery()
{
    return QStringLiteral("SELECT n.nspname FROM pg_catalog.pg_extension e"
                          " JOIN pg_catalog.pg_namespace n ON n.oid = e.extnamespace WHERE e.extname = 'citext'");
}

// True sorts above false, so the descending order puts the Spanish collation first and leaves the
// root one as the substitute. No row means that the server has neither, and installSql() then
// takes an empty name. An encoding of -1 marks a collation usable with any database encoding.
QString PgSupport::collationQuery()
{
    // SQL Server's Modern_Spanish_CI_AS: Spanish order, accents count.
    return QStringLiteral("SELECT collname FROM pg_catalog.pg_collation"
                          " WHERE collname IN ('es-x-icu', 'und-x-icu') AND collencoding = -1"
                          " ORDER BY collname = 'es-x-icu' DESC LIMIT 1");
}

QString PgSupport::installSql(const QString& citextSchema, const QString& collation)
{
    const QString schema = PgDialect::supportSchema();
    // The type is always written with its schema, so the installed objects do not depend on the
    // search path in force when they are created.
    const QString citext = PgDialect::quoteName(citextSchema) + QStringLiteral(".citext");
    // The names contain hyphens and so must be quoted. Domains that already exist keep the
    // collation they were created with; a different one given later reaches only the functions and
    // the domains made from then on.
    const QString collate = collation.isEmpty() ? QString() : QStringLiteral("COLLATE ") + PgDialect::quoteName(collation);
    // The order of the pieces matters, because PostgreSQL checks the body of an SQL-language
    // function when it creates it: what a body calls must come earlier. The overloads need
    // charindex from the first template, and the operators need text_plus and citext_plus from it
    // and like_ci from the second. The templates are read as Latin-1, so they should hold plain
    // ASCII.
    QString sql = QString::fromLatin1(domainsAndTriggers);
    sql += QString::fromLatin1(caseBlindLike);
    // The sequence is set with "not yet called", so the next row gets exactly the value given: 42
    // when the highest key is 41, and 1 in an empty table.
    sql += QString::fromLatin1(identityReset);
    sql += textFunctionOverloads();
    sql += comparisonOperators();
    // Stands at the end of the script, so a database reports this version only once the statements
    // before it have succeeded.
    sql += sqlFunction(QStringLiteral("dialect_version()"), QStringLiteral("integer"),
                       QStringLiteral("SELECT %1").arg(version()));
    // One pass over the joined script is enough, since the generated parts carry the same
    // placeholders as the templates.
    return fill(sql, schema, citext, collate);
}

// Has to run before a statement that names such a domain. Lengths {50} and {16} make nvarchar_50
// and varbinary_16, the names PgTypeMap::forSupportDomain() takes apart again. A Null array counts
// as empty, and lengths of zero or less are passed over. The function runs with its owner's
// rights, so the calling role needs no right to create objects in the support schema.
QString PgSupport::ensureLengthDomainsSql()
{
    return QStringLiteral("SELECT %1.ensure_length_domains($1::integer[], $2::integer[])").arg(PgDialect::supportSchema());
}

// Run it after the table has been created or altered, because it reads the columns from the
// catalog. The name is passed unquoted and looked up in the current schema; a table that does not
// exist there raises an error. Without yes/no columns the trigger is dropped.
QString PgSupport::syncBitTriggerSql()
{
    return QStringLiteral("SELECT %1.sync_bit_trigger($1)").arg(PgDialect::supportSchema());
}
