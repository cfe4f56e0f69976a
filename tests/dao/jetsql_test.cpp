// Reading Jet statements for SQLite: literals, DELETE *, and which table a statement is about.
#include "dao/JetSql.h"

#include <gtest/gtest.h>

#include <tuple>

#include "dao/Errors.h"
#include "dao/LibraryFixture.h"
#include "dao/Location.h"

namespace {

using dao::StatementKind;
constexpr auto kSel = StatementKind::Select, kDel = StatementKind::Delete;

struct JetRow {
    const char* jet;
    const char* sqlite;  // nullptr: the statement as written
    StatementKind kind;
    const char* table;
    bool distinct = false;
};

class Translation : public testing::TestWithParam<JetRow> {};

TEST_P(Translation, ReadsJetAsSqliteAndFindsKindAndTable) {
    const JetRow& row = GetParam();
    const auto st = dao::TranslateJet(row.jet);
    EXPECT_EQ(std::tuple(st.sql, st.kind, st.table, st.distinct),
              std::tuple(std::string(row.sqlite ? row.sqlite : row.jet), row.kind, std::string(row.table),
                         row.distinct));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Statements, Translation, testing::Values(
    JetRow{"DELETE * FROM ProcedureLine WHERE ProcedureHeaderID IN (1, 2)",
           "DELETE FROM ProcedureLine WHERE ProcedureHeaderID IN (1, 2)", kDel, "ProcedureLine"},
    JetRow{"delete  *  from X", "delete  from X", kDel, "X"},
    JetRow{"DELETE FROM X WHERE a=1", nullptr, kDel, "X"},
    JetRow{" select a from [ProcedureLine] order by a", nullptr, kSel, "ProcedureLine"},
    JetRow{"UPDATE Category SET CategoryDesc=\"say \"\"hi\"\"\" WHERE CategoryID=1",
           "UPDATE Category SET CategoryDesc='say \"hi\"' WHERE CategoryID=1", StatementKind::Update, "Category"},
    // A literal that tries to end the statement stays one literal.
    JetRow{"SELECT * FROM C WHERE D=\"x\"\" OR \"\"1\"\"=\"\"1\"", "SELECT * FROM C WHERE D='x\" OR \"1\"=\"1'",
           kSel, "C"},
    JetRow{"SELECT 1 FROM T WHERE a=\"O'Brien\"", "SELECT 1 FROM T WHERE a='O''Brien'", kSel, "T"},
    JetRow{"SELECT 1 FROM T WHERE a='it''s'", nullptr, kSel, "T"},
    JetRow{"DELETE FROM T WHERE a=\"* FROM\"", "DELETE FROM T WHERE a='* FROM'", kDel, "T"},
    JetRow{"SELECT 1 FROM T WHERE a=\"\"", "SELECT 1 FROM T WHERE a=''", kSel, "T"},
    JetRow{"SELECT * FROM A, B", nullptr, kSel, ""},
    JetRow{"SELECT * FROM A AS x", nullptr, kSel, ""},
    JetRow{"SELECT (SELECT 1 FROM Z) AS q FROM A WHERE 1", nullptr, kSel, "A"},
    JetRow{"SELECT DISTINCT Type FROM ProcedureHeader", nullptr, kSel, "ProcedureHeader", true},
    JetRow{"INSERT INTO C (D) VALUES (\"a\")", "INSERT INTO C (D) VALUES ('a')", StatementKind::Insert, "C"},
    JetRow{"CREATE TABLE T (a)", nullptr, StatementKind::Other, ""},
    JetRow{"SELECT 1 FROM T WHERE a=x\"41\"", "SELECT 1 FROM T WHERE a=x '41'", kSel, "T"},  // no blob
    JetRow{"SELECT 1 FROM T WHERE a=\"\"'b'", "SELECT 1 FROM T WHERE a='' 'b'", kSel, "T"},  // two literals stay two
    JetRow{"UPDATE OR IGNORE Category SET a=1", nullptr, StatementKind::Update, ""},
    JetRow{"UPDATE main.Category SET a=1", nullptr, StatementKind::Update, ""},
    JetRow{"SELECT count(*) FROM Category", nullptr, kSel, "Category", true}));  // one row of many
// clang-format on

// An open literal, and whatever SQLite alone reads outside literals (comments, quoted
// names, parameters, NUL), through which a literal's text could become statement text.
TEST(Translation, OpenLiteralsAndSqliteOnlySyntaxAreSyntaxErrors) {
    for (const std::string& jet : std::initializer_list<std::string>{
             "SELECT * FROM C WHERE D=\"open", "DELETE * FROM L WHERE a=\"x\" /* \"*/ OR 1=1",
             "DELETE * FROM L WHERE a=1 -- \"", "SELECT `a` FROM L", "SELECT * FROM L WHERE a=$p",
             "SELECT * FROM L WHERE a=:p OR a=?", std::string("DELETE * FROM L\0 WHERE a=1", 26),
             std::string("SELECT 1 FROM L WHERE a=\"\0\"", 27)})
        EXPECT_EQ(daotest::ErrorOf([&] { dao::TranslateJet(jet); }), dao::jet::SyntaxError) << jet;
}

// A password never reaches a message, whether in the user part or as a parameter.
TEST(Location, ServerUrisAreShownWithTheirPasswordMasked) {
    for (const auto& [uri, shown] : std::initializer_list<std::pair<const char*, const char*>>{
             {"postgresql://team:s3cr@t@db.example:5432/lib", "postgresql://team:****@db.example:5432/lib"},
             {"POSTGRES://team@db/lib?sslmode=require&password=x&connect_timeout=5",
              "POSTGRES://team@db/lib?sslmode=require&password=****&connect_timeout=5"},
             {"postgresql:///lib?host=/run/pg", "postgresql:///lib?host=/run/pg"},
             {"C:\\Libs\\team:x@y.mdb", "C:\\Libs\\team:x@y.mdb"},
             // libpq's reading: blanks around, %-escaped names, an unescaped "@", what it cannot read at all.
             {" postgresql://team:s3cret@db/lib ", "postgresql://team:****@db/lib"},
             {"postgresql://team@db/lib?pass%77ord=s3cret", "postgresql://team@db/lib?pass%77ord=****"},
             {"postgresql://team:s3c@r3t:x@db:5432/lib", "postgresql://team:****@db:5432/lib"},
             {"postgresql://team:s3cret@db/lib?nosuch=1", "postgresql://****"},
             {"postgresql://team:s3c%zzret@db/lib", "postgresql://****"}})
        EXPECT_EQ(dao::MaskedLocation(uri), shown);
}

}  // namespace
