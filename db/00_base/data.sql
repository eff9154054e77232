/* Starter data of a new installation: the firm's parameters, the system
   codebooks and the column settings rows. (The SYSTEM_INFO row is part of the
   structure, see tables.sql.) */

/* VAT rates in force since 1 January 2024: basic 21 %, reduced 12 %.
   The former reduced rates 15 % and 10 % were merged into 12 %, so both reduced
   rates are 12: a goods card marked "Snížená 2" (VAT index 4) is charged 12 %
   instead of silently 0 %. The invoice totals match a row's rate to the basic
   rate first, then to the first reduced one, so 12 % always lands in SNIZ_1. */
INSERT INTO PARAM_GLOBAL (ID, IU_PLATCE_DPH, IU_STAT, DPH_SAZBA_ZAKLADNI, DPH_SAZBA_SNIZENA_1,
    DPH_SAZBA_SNIZENA_2, FA_ID_VYCHOZI_REPORT, LOCKED)
  VALUES (1, 1, 'Česká republika', 21, 12, 12, 51, 0);


/* One column settings row (shared by all users: ID_USER 0, hidden) for every
   column of every list view, so that the "Sloupce" dialog has rows to store.
   Read from the system tables, so it always matches the views of this structure. */
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE VIEW_NAME VARCHAR(31);
  DECLARE FIELD_NAME VARCHAR(31);
  DECLARE PORADI SMALLINT;
  DECLARE TYP VARCHAR(31);
BEGIN
  FOR SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), RF.RDB$FIELD_POSITION + 1,
        CASE F.RDB$FIELD_TYPE
          WHEN 7 THEN 'SMALLINT' WHEN 8 THEN 'INTEGER' WHEN 27 THEN 'DOUBLE PRECISION'
          WHEN 12 THEN 'DATE' WHEN 35 THEN 'TIMESTAMP' WHEN 261 THEN 'BLOB'
          WHEN 16 THEN IIF(F.RDB$FIELD_SCALE = 0, 'BIGINT', 'NUMERIC(18,' || (0 - F.RDB$FIELD_SCALE) || ')')
          WHEN 37 THEN 'VARCHAR(' || F.RDB$CHARACTER_LENGTH || ')'
          WHEN 14 THEN 'CHAR(' || F.RDB$CHARACTER_LENGTH || ')'
          ELSE 'OTHER' END
      FROM RDB$RELATION_FIELDS RF
      JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME
      JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
      WHERE R.RDB$VIEW_BLR IS NOT NULL AND R.RDB$RELATION_NAME STARTING WITH 'VIEW_'
      ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION
      INTO :VIEW_NAME, :FIELD_NAME, :PORADI, :TYP
  DO
  BEGIN
    EXECUTE PROCEDURE SEZNAM_FIELDS_IU (NULL, :VIEW_NAME, :FIELD_NAME, NULL, 0, NULL, NULL, NULL,
      0, :PORADI, NULL, NULL, :PORADI, 0, 0);
    UPDATE SEZNAM_FIELDS SET FIELD_TYPE = :TYP
      WHERE TABLE_NAME = :VIEW_NAME AND FIELD_NAME = :FIELD_NAME AND ID_USER = 0;
  END
END^
SET TERM ; ^

COMMIT;
