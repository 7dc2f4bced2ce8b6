-- For a SQLite database that an earlier version of this program upgraded: drops the
-- RunID and RunStarted columns (and their indexes) that it added to the shared scratch
-- tables J_DREP1_V4, J_DREP2 and J_SREP, so that those tables have their own columns
-- again and the suite's other clients, which insert by position, can write to them. The
-- rows are kept with their other columns. This version keeps its rows in tables of its
-- own (see upgrade-sqlite.sql) and needs no column of these.
-- Run it once no machine runs that earlier version (it cannot report without them):
--     sqlite3 /path/to/JUVA.DB < drop-run-columns-sqlite.sql
-- A column the database does not have makes its ALTER fail with "no such column"; the
-- shell reports it and goes on with the next statement (do not pass -bail).
DROP INDEX IF EXISTS "IX_J_DREP1_V4_RunID";
ALTER TABLE "J_DREP1_V4" DROP COLUMN "RunID";
ALTER TABLE "J_DREP1_V4" DROP COLUMN "RunStarted";

DROP INDEX IF EXISTS "IX_J_DREP2_RunID";
ALTER TABLE "J_DREP2" DROP COLUMN "RunID";
ALTER TABLE "J_DREP2" DROP COLUMN "RunStarted";

DROP INDEX IF EXISTS "IX_J_SREP_RunID";
ALTER TABLE "J_SREP" DROP COLUMN "RunID";
ALTER TABLE "J_SREP" DROP COLUMN "RunStarted";
