/* Korbato 2019, database structure version 19: base objects.
   Every boolean column of the database is a D_BOOL: the program's own
   statements set and compare booleans with numbers (VISIBLE=1, LOCKED=0). */

CREATE DOMAIN D_BOOL AS SMALLINT CHECK (VALUE IS NULL OR VALUE IN (0, 1));

/* One row: the structure version of the database and the version of the last
   program that closed it. */
CREATE TABLE SYSTEM_INFO (
    VERZE_STRUKTURA  SMALLINT,
    LAST_VERSION_EXE VARCHAR(30)
);

/* The version stamp belongs to the structure itself, so that the empty file of a
   new structure (the source of a structure transfer) carries it too. An empty
   LAST_VERSION_EXE makes the first program start refill the system codebooks. */
INSERT INTO SYSTEM_INFO (VERZE_STRUKTURA, LAST_VERSION_EXE) VALUES (19, NULL);
COMMIT;

/* One row (ID 1): the database's own record of its last backup, so that a
   backup made on one workstation counts on every other, and the lock that
   keeps two workstations from backing up at once (the row is held by the
   transaction of the running backup). */
CREATE TABLE ZALOHA_STAV (
    ID              INTEGER NOT NULL,
    POSLEDNI_ZALOHA TIMESTAMP,
    SOUBOR          VARCHAR(255),
    POCITAC         VARCHAR(100),
    ZAMEK_POCITAC   VARCHAR(100),
    ZAMEK_CAS       TIMESTAMP,
    CONSTRAINT PK_ZALOHA_STAV PRIMARY KEY (ID)
);
INSERT INTO ZALOHA_STAV (ID) VALUES (1);
COMMIT;

/* The firm: one record with ID 1. IU_OBCHODNI_JMENO, IU_ICO and the owner's
   name are not taken by PARAM_GLOBAL_IU; reports and the parameter editor read them. */
CREATE TABLE PARAM_GLOBAL (
    ID                    INTEGER NOT NULL,
    IU_PLATCE_DPH         D_BOOL,
    IU_DIC                VARCHAR(20),
    IU_ROD_CIS            VARCHAR(60),
    IU_ULICE              VARCHAR(60),
    IU_OBEC               VARCHAR(60),
    IU_PSC                VARCHAR(60),
    IU_TELEFON            VARCHAR(15),
    IU_KONTAKT_OSOBA      VARCHAR(30),
    IU_EMAIL              VARCHAR(60),
    IU_WEB_ADRESA         VARCHAR(80),
    IU_STAT               VARCHAR(40),
    IU_REJSTRIK_INFO      VARCHAR(160),
    IU_SZR_FARMAR         VARCHAR(10),
    IU_LOGIN_FARMAR       VARCHAR(30),
    IU_PASSWORD_FARMAR    VARCHAR(30),
    DPH_SAZBA_ZAKLADNI    SMALLINT,
    DPH_SAZBA_SNIZENA_1   SMALLINT,
    DPH_SAZBA_SNIZENA_2   SMALLINT,
    DO_CESTA_LOGO_1       VARCHAR(240),
    DO_CESTA_LOGO_2       VARCHAR(240),
    DO_JMENO_VYSTAVIL     VARCHAR(40),
    DO_CESTA_RAZITKO_1    VARCHAR(240),
    FA_ID_VYCHOZI_REPORT  INTEGER,
    CISLO_RADEK           INTEGER,
    TAG                   INTEGER,
    ID_ZMENIL             INTEGER,
    ID_VLASTNIK           INTEGER,
    ID_CREATOR            INTEGER,
    CASOVE_RAZITKO_ZMENA  TIMESTAMP,
    CASOVE_RAZITKO_CREATE TIMESTAMP,
    HIDE_ROW              D_BOOL,
    COLOR_ROW             INTEGER,
    LOCKED                D_BOOL,
    IU_OBCHODNI_JMENO     VARCHAR(60),
    IU_ICO                VARCHAR(20),
    IU_TITUL              VARCHAR(20),
    IU_JMENO              VARCHAR(30),
    IU_PRIJMENI           VARCHAR(30),
    CONSTRAINT PK_PARAM_GLOBAL PRIMARY KEY (ID)
);

/* Per-user parameters; the login reads the user's last row: POPIS and the
   two modules the menu shows only to a user who asked for them (the cash book
   and the dispatch journal; null or 0 keeps them hidden). */
CREATE TABLE PARAM_USER (
    ID      INTEGER NOT NULL,
    ID_USER INTEGER,
    POPIS   VARCHAR(240),
    ZOBRAZIT_POKLADNI_KNIHU  D_BOOL,
    ZOBRAZIT_EXPEDICNI_DENIK D_BOOL,
    CONSTRAINT PK_PARAM_USER PRIMARY KEY (ID)
);
CREATE INDEX IX_PARAM_USER_ID_USER ON PARAM_USER (ID_USER);
CREATE GENERATOR GEN_PARAM_USER;

/* Column settings of the list grids: one row per view column (and user).
   ID comes from a generator; the save procedure matches on view, column and user. */
CREATE TABLE SEZNAM_FIELDS (
    ID                    INTEGER NOT NULL,
    TABLE_POPIS           VARCHAR(60),
    TABLE_NAME            VARCHAR(31),
    FIELD_NAME            VARCHAR(31),
    FIELD_POPIS           VARCHAR(60),
    ID_USER               NUMERIC(18,0),
    SIRKA_SLOUPEC_PX      SMALLINT,
    POPIS                 VARCHAR(60),
    ZAROVNANI             SMALLINT,
    VISIBLE               D_BOOL,
    PORADI_SLOUPEC        SMALLINT,
    FIELD_POPIS_DEF       VARCHAR(60),
    SIRKA_SLOUPEC_PX_DEF  SMALLINT,
    PORADI_SLOUPEC_DEF    SMALLINT,
    VISIBLE_USER          D_BOOL,
    VISIBLE_DEF           D_BOOL,
    ZAROVNANI_DEF         SMALLINT,
    FIELD_TYPE            VARCHAR(31),
    PROPERTIES            SMALLINT,
    TAG                   INTEGER,
    ID_STREDISKO          INTEGER,
    ID_ZMENIL             INTEGER,
    ID_CREATOR            INTEGER,
    CASOVE_RAZITKO        TIMESTAMP,
    CASOVE_RAZITKO_CREATE TIMESTAMP,
    CASOVE_RAZITKO_ZMENA  TIMESTAMP,
    ID_VLASTNIK           INTEGER,
    CONSTRAINT PK_SEZNAM_FIELDS PRIMARY KEY (ID)
);
ALTER TABLE SEZNAM_FIELDS ADD CONSTRAINT UQ_SEZNAM_FIELDS UNIQUE (TABLE_NAME, FIELD_NAME, ID_USER);
CREATE GENERATOR GEN_SEZNAM_FIELDS;

/* System codebooks. The program refills them (DELETE and INSERT) whenever a new
   program version first runs, so nothing may refer to them by a foreign key. */
CREATE TABLE CS_PRAVA_MODUL (
    ID            VARCHAR(20) NOT NULL,
    A_CODE_POPIS  VARCHAR(60),
    PORADI        SMALLINT,
    VSTUP_ZAKAZAN D_BOOL,
    CONSTRAINT PK_CS_PRAVA_MODUL PRIMARY KEY (ID)
);

CREATE TABLE CS_PRAVA_AKCE (
    ID          VARCHAR(20) NOT NULL,
    AKCE_POPIS  VARCHAR(60),
    AKCE_PORADI SMALLINT,
    CONSTRAINT PK_CS_PRAVA_AKCE PRIMARY KEY (ID)
);

/* Which actions each module knows, with the state a new role gets. */
CREATE TABLE CS_PRAVA_SEZNAM (
    ID_MODUL     VARCHAR(20) NOT NULL,
    ID_AKCE      VARCHAR(20) NOT NULL,
    VYCHOZI_STAV D_BOOL,
    CONSTRAINT PK_CS_PRAVA_SEZNAM PRIMARY KEY (ID_MODUL, ID_AKCE)
);

/* VAT designations; C_ZBOZI.DPH_INDEX holds their ID. */
CREATE TABLE CS_DPH_OZNACENI (
    ID              INTEGER NOT NULL,
    TEXT_DPH        VARCHAR(40),
    ZKRATKA_OZN_DPH VARCHAR(5),
    PRIZNAK         SMALLINT,
    LOCKED          D_BOOL,
    UKAZAT          D_BOOL,
    PORADI          SMALLINT,
    CONSTRAINT PK_CS_DPH_OZNACENI PRIMARY KEY (ID)
);

/* Modules a document rule serves (C_PRAVIDLA_DOKLADU.ID_MODUL). */
CREATE TABLE CS_MODULY (
    ID          INTEGER NOT NULL,
    NAZEV_MODUL VARCHAR(40),
    SKUPINA     SMALLINT,
    PORADI      SMALLINT,
    PRIZNAK     SMALLINT,
    LOCKED      D_BOOL,
    UKAZAT      D_BOOL,
    CONSTRAINT PK_CS_MODULY PRIMARY KEY (ID)
);

CREATE TABLE CS_PRAVNI_FORMA (
    KOD_PF   SMALLINT NOT NULL,
    NAZEV_PF VARCHAR(60),
    PORADI   SMALLINT,
    CONSTRAINT PK_CS_PRAVNI_FORMA PRIMARY KEY (KOD_PF)
);

/* VAT rates valid up to DATUM_PLATNOST_DO. */
CREATE TABLE CS_SAZBY_DPH (
    ID                INTEGER NOT NULL,
    DATUM_PLATNOST_DO DATE,
    DPH_SAZBA_ZAKL    SMALLINT,
    DPH_SAZBA_SNIZ_2  SMALLINT,
    DPH_SAZBA_SNIZ_1  SMALLINT,
    CONSTRAINT PK_CS_SAZBY_DPH PRIMARY KEY (ID)
);

CREATE TABLE CS_TYP_UHRAD (
    ID             INTEGER NOT NULL,
    UHRADA_NAZEV   VARCHAR(40),
    UHRADA_ZKRATKA VARCHAR(5),
    PORADI         SMALLINT,
    POPIS          VARCHAR(240),
    CONSTRAINT PK_CS_TYP_UHRAD PRIMARY KEY (ID)
);

/* 1 income, 2 expense: C_FIN_POHYBY.TYP_POHYB. */
CREATE TABLE CS_TYP_FIN_OPERACE (
    ID        INTEGER NOT NULL,
    NAZEV_TYP VARCHAR(40),
    CONSTRAINT PK_CS_TYP_FIN_OPERACE PRIMARY KEY (ID)
);
