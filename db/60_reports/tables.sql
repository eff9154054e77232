/* User print templates, user SQL reports and the stock data imported from Pohoda. */

/* OBSAH_REPORT: the template exactly as the report engine saves it. */
CREATE TABLE USER_REPORTS (
    ID                    INTEGER NOT NULL,
    NAZEV_REPORT          VARCHAR(50),
    OBSAH_REPORT          BLOB SUB_TYPE 0,
    POZNAMKA              VARCHAR(50),
    TAG                   INTEGER,
    ID_VLASTNIK           INTEGER,
    ID_ZMENIL             INTEGER,
    ID_CREATOR            INTEGER,
    CASOVE_RAZITKO_CREATE TIMESTAMP,
    CASOVE_RAZITKO_ZMENA  TIMESTAMP,
    HIDE_ROW              D_BOOL,
    WORKING_TAG           D_BOOL,
    USERS_CHECKED         D_BOOL,
    CONSTRAINT PK_USER_REPORTS PRIMARY KEY (ID)
);
CREATE GENERATOR GEN_ID_CISELNIKY;

CREATE TABLE C_SEZNAM_SESTAV_USER (
    ID                    INTEGER NOT NULL,
    ID_SKUPINA            SMALLINT,
    REPORT_FILENAME       VARCHAR(80),
    REPORT_NAME           VARCHAR(120),
    SQL_TEXT_SELECT       VARCHAR(1500),
    SQL_TEXT_WHERE        VARCHAR(1500),
    SQL_TEXT_GROUPBY      VARCHAR(1500),
    SQL_TEXT_ORDERBY      VARCHAR(1500),
    REPORT_POPIS          VARCHAR(240),
    POVOLIT_WHERE         D_BOOL,
    POVOLIT_ORDERBY       D_BOOL,
    OBLIBENA              D_BOOL,
    IMAGE_INDEX           SMALLINT,
    SQL_TEXT_01           VARCHAR(1500),
    SQL_TEXT_02           VARCHAR(1500),
    SQL_TEXT_03           VARCHAR(1500),
    SQL_TEXT_04           VARCHAR(1500),
    SQL_TEXT_05           VARCHAR(1500),
    SQL_TEXT_06           VARCHAR(1500),
    SQL_TEXT_07           VARCHAR(1500),
    LOCKED                D_BOOL,
    TAG                   INTEGER,
    ID_ZMENIL             INTEGER,
    ID_VLASTNIK           INTEGER,
    ID_CREATOR            INTEGER,
    CASOVE_RAZITKO        TIMESTAMP,
    CASOVE_RAZITKO_CREATE TIMESTAMP,
    CASOVE_RAZITKO_ZMENA  TIMESTAMP,
    HIDE_ROW              D_BOOL,
    COLOR_ROW             INTEGER,
    CISLO_RADEK           INTEGER,
    WORKING_TAG           D_BOOL,
    USERS_CHECKED         D_BOOL,
    CONSTRAINT PK_C_SEZNAM_SESTAV_USER PRIMARY KEY (ID)
);
CREATE GENERATOR GEN_C_SEZNAM_SESTAV_USER;

/* Stock cards from Pohoda, keyed by Pohoda's stock item id. OBJEM: litres of one
   unit of the item (empty when the item is not a packaged liquid). */
CREATE TABLE POHODA_KARTA (
    ID_KARTA      INTEGER NOT NULL,
    NAZEV_POLOZKA VARCHAR(60),
    OBJEM         NUMERIC(18,4),
    KOD_MJ        VARCHAR(5),
    CAROVY_KOD    VARCHAR(20),
    SKLAD_NAZEV   VARCHAR(40),
    CONSTRAINT PK_POHODA_KARTA PRIMARY KEY (ID_KARTA)
);

/* Stock movement items from Pohoda. ID (= ID_DOKLAD) is Pohoda's item id, unique
   only within one agenda and one kind of document, so a movement is identified by
   the item id together with its document kind, direction, date and stock card
   (see POHODA_POHYBY_IU). DRUH_DOKLAD: 1 receipt note, 2 issue note, 3 issued
   invoice; JETO_PRIJEMKA: 1 receipt, 0 issue or invoice; DRPOH: 1 opening stock,
   10 other. */
CREATE TABLE POHODA_POHYBY (
    ID            INTEGER,
    DOKLAD_DATUM  DATE,
    NAZEV_POLOZKA VARCHAR(60),
    MNOZSTVI      NUMERIC(18,3),
    DRPOH         INTEGER,
    ID_DOKLAD     INTEGER,
    ID_POLOZKA    INTEGER,
    KOD_MJ        VARCHAR(5),
    DOD_ODB_NAZEV VARCHAR(60),
    DOD_ODB_ICO   VARCHAR(10),
    SKLAD_NAZEV   VARCHAR(40),
    DOKLAD_TEXT   VARCHAR(60),
    JETO_PRIJEMKA D_BOOL,
    DRUH_DOKLAD   SMALLINT
);
CREATE INDEX IX_POHODA_POHYBY_ID ON POHODA_POHYBY (ID);
CREATE INDEX IX_POHODA_POHYBY_POLOZKA ON POHODA_POHYBY (ID_POLOZKA, DOKLAD_DATUM);
