-- Upgrade of a MariaDB database that an earlier version made: creates what this version
-- needs and that database lacks, the program's own scratch tables (J_DREP1_V4_RUN,
-- J_DREP2_RUN, J_SREP_RUN) with their indexes. No other table is changed, no row is
-- changed or removed, and what the database has already is left as it is, so the
-- script may run more than once.
-- Run it once against the suite's database, with the program closed on every machine:
--     mariadb -h HOST -u USER -p DATABASE < upgrade-mariadb.sql
-- A database that an earlier version of this program upgraded also carries RunID and
-- RunStarted in J_DREP1_V4, J_DREP2 and J_SREP, which stops the suite's other clients
-- from writing to them. This script leaves them there: that version needs them while it
-- still runs. Once no machine runs it, drop-run-columns-mariadb.sql removes them.
CREATE TABLE IF NOT EXISTS `J_DREP1_V4_RUN` (
    `Status` VARCHAR(20),
    `ReqNo` VARCHAR(20),
    `TheUserid` VARCHAR(20),
    `Datum` DATETIME,
    `Reason` VARCHAR(30),
    `TheComment` VARCHAR(255),
    `DocDetails` VARCHAR(255),
    `RunID` VARCHAR(38),
    `RunStarted` DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX IF NOT EXISTS `IX_J_DREP1_V4_RUN_RunID` ON `J_DREP1_V4_RUN` (`RunID`);

CREATE TABLE IF NOT EXISTS `J_DREP2_RUN` (
    `Status` VARCHAR(20),
    `FullKey` VARCHAR(20),
    `RevNo` INT,
    `EffDate` DATETIME,
    `RevDate` DATETIME,
    `Title` VARCHAR(100),
    `RunID` VARCHAR(38),
    `RunStarted` DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX IF NOT EXISTS `IX_J_DREP2_RUN_RunID` ON `J_DREP2_RUN` (`RunID`);

CREATE TABLE IF NOT EXISTS `J_SREP_RUN` (
    `Division` VARCHAR(100),
    `Department` VARCHAR(100),
    `Workflow` VARCHAR(100),
    `RefNo` VARCHAR(20),
    `Title` VARCHAR(100),
    `SeqNo` INT,
    `EffDate` DATETIME,
    `RunID` VARCHAR(38),
    `RunStarted` DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX IF NOT EXISTS `IX_J_SREP_RUN_RunID` ON `J_SREP_RUN` (`RunID`);
