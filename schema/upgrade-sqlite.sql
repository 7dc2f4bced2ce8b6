-- Upgrade of a SQLite database that an earlier version made: creates what this version
-- needs and that database lacks, the program's own scratch tables (J_DREP1_V4_RUN,
-- J_DREP2_RUN, J_SREP_RUN) with their indexes. No other table is changed, no row is
-- changed or removed, and what the database has already is left as it is, so the
-- script may run more than once.
-- Run it once, with the program closed on every machine:
--     sqlite3 /path/to/JUVA.DB < upgrade-sqlite.sql
-- A database that an earlier version of this program upgraded also carries RunID and
-- RunStarted in J_DREP1_V4, J_DREP2 and J_SREP, which stops the suite's other clients
-- from writing to them. This script leaves them there: that version needs them while it
-- still runs. Once no machine runs it, drop-run-columns-sqlite.sql removes them.
CREATE TABLE IF NOT EXISTS "J_DREP1_V4_RUN" (
    "Status" VARCHAR(20) COLLATE NOCASE,
    "ReqNo" VARCHAR(20) COLLATE NOCASE,
    "TheUserid" VARCHAR(20) COLLATE NOCASE,
    "Datum" TEXT COLLATE NOCASE,
    "Reason" VARCHAR(30) COLLATE NOCASE,
    "TheComment" VARCHAR(255) COLLATE NOCASE,
    "DocDetails" VARCHAR(255) COLLATE NOCASE,
    "RunID" VARCHAR(38) COLLATE NOCASE,
    "RunStarted" TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS "IX_J_DREP1_V4_RUN_RunID" ON "J_DREP1_V4_RUN" ("RunID");

CREATE TABLE IF NOT EXISTS "J_DREP2_RUN" (
    "Status" VARCHAR(20) COLLATE NOCASE,
    "FullKey" VARCHAR(20) COLLATE NOCASE,
    "RevNo" INTEGER,
    "EffDate" TEXT COLLATE NOCASE,
    "RevDate" TEXT COLLATE NOCASE,
    "Title" VARCHAR(100) COLLATE NOCASE,
    "RunID" VARCHAR(38) COLLATE NOCASE,
    "RunStarted" TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS "IX_J_DREP2_RUN_RunID" ON "J_DREP2_RUN" ("RunID");

CREATE TABLE IF NOT EXISTS "J_SREP_RUN" (
    "Division" VARCHAR(100) COLLATE NOCASE,
    "Department" VARCHAR(100) COLLATE NOCASE,
    "Workflow" VARCHAR(100) COLLATE NOCASE,
    "RefNo" VARCHAR(20) COLLATE NOCASE,
    "Title" VARCHAR(100) COLLATE NOCASE,
    "SeqNo" INTEGER,
    "EffDate" TEXT COLLATE NOCASE,
    "RunID" VARCHAR(38) COLLATE NOCASE,
    "RunStarted" TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS "IX_J_SREP_RUN_RunID" ON "J_SREP_RUN" ("RunID");
