/* Wine labels, simple labels, vineyards and grape varieties. */

/* INDEX_REPORT_ZDROJ: 1 template file NAZEV_SESTAVA, 2 template ID_REPORT in USER_REPORTS. */
CREATE TABLE STITKY_UZIV (
    ID                      INTEGER NOT NULL,
    NAZEV_STITEK            VARCHAR(30),
    NAZEV_VYROBEK_1         VARCHAR(60),
    NAZEV_VYROBEK_2         VARCHAR(60),
    NAZEV_VYROBEK_3         VARCHAR(60),
    OBJEM_BALENI            VARCHAR(40),
    OBSAH_ALKOHOL           VARCHAR(40),
    EVID_CIS_JAKOSTI        VARCHAR(40),
    ROCNIK                  VARCHAR(20),
    NAZEV_ODRUDA            VARCHAR(60),
    POCET_STITKU            INTEGER,
    UZIV_TEXT_1             VARCHAR(240),
    UZIV_TEXT_2             VARCHAR(240),
    UZIV_TEXT_3             VARCHAR(240),
    EAN13                   VARCHAR(15),
    EAN128                  VARCHAR(160),
    NAZEV_SESTAVA           VARCHAR(40),
    OZNACENI_SARZE          VARCHAR(20),
    MISTO_PUVODU            VARCHAR(60),
    SADA_STITEK             VARCHAR(30),
    ID_STYLE                SMALLINT,
    ZNACKA                  VARCHAR(10),
    BARVA_RADEK_A           INTEGER,
    ROZMER_STITEK           VARCHAR(10),
    POZNAMKA_STITEK         VARCHAR(60),
    UZIV_VYBER              D_BOOL,
    DATUM_CAS_ZMENA         TIMESTAMP,
    DATUM_CAS_LAST_TISK     TIMESTAMP,
    POCET_PRINT_STITKU_LAST INTEGER,
    POCET_PRINT_STITKU_ALL  INTEGER,
    POCET_STITKU_ARCH       SMALLINT,
    POCET_STITKU_KOPIE      SMALLINT,
    ID_PRUVODKA             INTEGER,
    AKTIVNI_STITEK          D_BOOL,
    PORADI                  INTEGER,
    LOCKED                  D_BOOL,
    TAG                     INTEGER,
    ID_ZMENIL               INTEGER,
    ID_VLASTNIK             INTEGER,
    ID_CREATOR              INTEGER,
    CASOVE_RAZITKO          TIMESTAMP,
    CASOVE_RAZITKO_CREATE   TIMESTAMP,
    CASOVE_RAZITKO_ZMENA    TIMESTAMP,
    HIDE_ROW                D_BOOL,
    COLOR_ROW               INTEGER,
    CISLO_RADEK             INTEGER,
    WORKING_TAG             D_BOOL,
    USERS_CHECKED           D_BOOL,
    POCET_ARCHU             SMALLINT,
    ID_REPORT               INTEGER,
    INDEX_REPORT_ZDROJ      SMALLINT,
    DATUM_PLNENI            VARCHAR(30),
    UZIV_MEMO_3000          VARCHAR(3000),
    VZOROVY_STITEK          D_BOOL,
    CONSTRAINT PK_STITKY_UZIV PRIMARY KEY (ID)
);
CREATE GENERATOR GEN_ID_STITEK;

/* EU data of a wine label (category, designation, variety, analysis,
   ingredients, allergens, nutrition per 100 ml, bottler, e-label address):
   one row per label under the label's own ID, deleted with the label. */
CREATE TABLE STITKY_UZIV_EU (
    ID                    INTEGER NOT NULL,
    EU_KATEGORIE          SMALLINT,
    EU_CHOP               VARCHAR(120),
    EU_ID_ODRUDA          INTEGER,
    EU_ALKOHOL            NUMERIC(18,4),
    EU_CUKR               NUMERIC(18,4),
    EU_KYSELINY           NUMERIC(18,4),
    EU_DRUH_VINA          SMALLINT,
    EU_CUKERNATOST        VARCHAR(40),
    EU_SLOZENI            VARCHAR(1000),
    EU_SLOZENI_EN         VARCHAR(1000),
    EU_ALERGENY           VARCHAR(240),
    EU_ALERGENY_EN        VARCHAR(240),
    EU_ENERGIE_KJ         INTEGER,
    EU_ENERGIE_KCAL       INTEGER,
    EU_ENERGIE_RUCNE      D_BOOL,
    EU_TUKY               NUMERIC(18,4),
    EU_NASYCENE           NUMERIC(18,4),
    EU_SACHARIDY          NUMERIC(18,4),
    EU_CUKRY              NUMERIC(18,4),
    EU_BILKOVINY          NUMERIC(18,4),
    EU_SUL                NUMERIC(18,4),
    EU_PLNITEL            VARCHAR(240),
    EU_ADRESA             VARCHAR(240),
    ID_ZMENIL             INTEGER,
    ID_VLASTNIK           INTEGER,
    ID_CREATOR            INTEGER,
    CASOVE_RAZITKO_CREATE TIMESTAMP,
    CASOVE_RAZITKO_ZMENA  TIMESTAMP,
    CONSTRAINT PK_STITKY_UZIV_EU PRIMARY KEY (ID),
    CONSTRAINT FK_STITKY_UZIV_EU_STITEK FOREIGN KEY (ID) REFERENCES STITKY_UZIV (ID) ON DELETE CASCADE
);

CREATE TABLE STITEK_SIMPLE (
    ID                    INTEGER NOT NULL,
    TEXT60_01             VARCHAR(60),
    TEXT60_02             VARCHAR(60),
    TEXT60_03             VARCHAR(60),
    TEXT60_04             VARCHAR(60),
    TEXT60_05             VARCHAR(60),
    TEXT120_01            VARCHAR(120),
    TEXT120_02            VARCHAR(60),
    TEXT120_03            VARCHAR(120),
    TEXT120_04            VARCHAR(120),
    TEXT120_05            VARCHAR(120),
    TEXT480_01            VARCHAR(480),
    TEXT480_02            VARCHAR(480),
    EAN_13                VARCHAR(15),
    EAN_128               VARCHAR(160),
    POCET_STITKU          INTEGER,
    ID_SABLONA            SMALLINT,
    TAG                   INTEGER,
    ID_VLASTNIK           INTEGER,
    ID_ZMENIL             INTEGER,
    ID_CREATOR            INTEGER,
    CASOVE_RAZITKO_CREATE TIMESTAMP,
    CASOVE_RAZITKO_ZMENA  TIMESTAMP,
    HIDE_ROW              D_BOOL,
    WORKING_TAG           D_BOOL,
    USERS_CHECKED         D_BOOL,
    CONSTRAINT PK_STITEK_SIMPLE PRIMARY KEY (ID)
);
CREATE GENERATOR GEN_ID_SIMPLE_STITEK;

/* Grape varieties: VINICE_HEAD.ID_ODRUDA. */
CREATE TABLE C_ODRUDY (
    ID             INTEGER NOT NULL,
    NAZEV_ODRUDA   VARCHAR(60),
    ZKRATKA_ODRUDA VARCHAR(5),
    PORADI         SMALLINT,
    CONSTRAINT PK_C_ODRUDY PRIMARY KEY (ID)
);
CREATE GENERATOR GEN_C_ODRUDY;

/* Vineyards; heads and rows take their keys from one generator. POZNAMKA is
   a note the list shows; the editor does not save it. */
CREATE TABLE VINICE_HEAD (
    ID                    INTEGER NOT NULL,
    ID_ODRUDA             INTEGER,
    VINICE_NAZEV          VARCHAR(60),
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
    POZNAMKA              VARCHAR(240),
    CONSTRAINT PK_VINICE_HEAD PRIMARY KEY (ID)
);
CREATE GENERATOR GEN_ID_VINICE;

/* Vineyard rows are rewritten on every save of the vineyard. */
CREATE TABLE VINICE_ROWS (
    ID                    INTEGER NOT NULL,
    CISLO_RADEK_VINICE    INTEGER,
    POCET_HLAV            INTEGER,
    CHYBEJICI_HLAVY       INTEGER,
    INTERNI_KOD           INTEGER,
    ID_HEAD               INTEGER,
    LOCKED                D_BOOL,
    TAG                   INTEGER,
    ID_ZMENIL             INTEGER,
    ID_VLASTNIK           INTEGER,
    ID_CREATOR            INTEGER,
    CASOVE_RAZITKO_CREATE TIMESTAMP,
    CASOVE_RAZITKO_ZMENA  TIMESTAMP,
    UNOFFICIAL_RECORD     D_BOOL,
    HIDE_ROW              D_BOOL,
    COLOR_ROW             INTEGER,
    WORKING_TAG           D_BOOL,
    USERS_CHECKED         D_BOOL,
    CISLO_RADEK           INTEGER,
    CONSTRAINT PK_VINICE_ROWS PRIMARY KEY (ID)
);
ALTER TABLE VINICE_ROWS ADD CONSTRAINT FK_VINICE_ROWS_HEAD
  FOREIGN KEY (ID_HEAD) REFERENCES VINICE_HEAD (ID) ON DELETE CASCADE;
