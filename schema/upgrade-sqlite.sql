-- Upgrade of a SQLite database that an earlier version of the suite made: adds what this
-- version needs and that database lacks, the RunID and RunStarted columns of the shared
-- scratch tables with their indexes. No row is changed or removed.
-- Run it once, with the program closed on every machine:
--     sqlite3 /path/to/JUVA.DB < upgrade-sqlite.sql
-- A column the database has already makes its ALTER fail with "duplicate column name";
-- the shell reports it and goes on with the next statement (do not pass -bail).
ALTER TABLE "J_DREP1_V4" ADD COLUMN "RunID" VARCHAR(38) COLLATE NOCASE;
ALTER TABLE "J_DREP1_V4" ADD COLUMN "RunStarted" TEXT COLLATE NOCASE;
CREATE INDEX IF NOT EXISTS "IX_J_DREP1_V4_RunID" ON "J_DREP1_V4" ("RunID");

ALTER TABLE "J_DREP2" ADD COLUMN "RunID" VARCHAR(38) COLLATE NOCASE;
ALTER TABLE "J_DREP2" ADD COLUMN "RunStarted" TEXT COLLATE NOCASE;
CREATE INDEX IF NOT EXISTS "IX_J_DREP2_RunID" ON "J_DREP2" ("RunID");

ALTER TABLE "J_SREP" ADD COLUMN "RunID" VARCHAR(38) COLLATE NOCASE;
ALTER TABLE "J_SREP" ADD COLUMN "RunStarted" TEXT COLLATE NOCASE;
CREATE INDEX IF NOT EXISTS "IX_J_SREP_RunID" ON "J_SREP" ("RunID");
