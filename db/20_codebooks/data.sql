/* The invoice rule a new installation starts with: FV00001, FV00002, ... */
INSERT INTO C_PRAVIDLA_DOKLADU (ID, ID_MODUL, NAZEV_PRAVIDLA, ZPUSOB_UHRADY, LOCKED, SPLATNOST_DNY,
    UVODNI_TEXT, DOKLAD_PREFIX, DOKLAD_PORAD_CISLO, POCET_CIFER, ID_CREATOR, ID_VLASTNIK)
  VALUES (1, 1, 'Faktury vydané', 'Převodním příkazem', 0, 14,
    'Fakturujeme Vám za dodané zboží:', 'FV', 1, 5, 1, 1);
/* the next rule takes ID 2 */
SET GENERATOR GEN_C_PRAVIDLA_DOKLADU TO 1;

/* Units of measure a wine producer sells in. */
INSERT INTO C_MERJEDN (ID, KOD_MJ, NAZEV_MJ, LOCKED) VALUES (1, 'ks', 'kus', 0);
INSERT INTO C_MERJEDN (ID, KOD_MJ, NAZEV_MJ, LOCKED) VALUES (2, 'l', 'litr', 0);
INSERT INTO C_MERJEDN (ID, KOD_MJ, NAZEV_MJ, LOCKED) VALUES (3, 'kg', 'kilogram', 0);
INSERT INTO C_MERJEDN (ID, KOD_MJ, NAZEV_MJ, LOCKED) VALUES (4, 'lahev', 'láhev', 0);
INSERT INTO C_MERJEDN (ID, KOD_MJ, NAZEV_MJ, LOCKED) VALUES (5, 'bal', 'balení', 0);
INSERT INTO C_MERJEDN (ID, KOD_MJ, NAZEV_MJ, LOCKED) VALUES (6, 'kart', 'karton', 0);
/* the next unit takes ID 7 */
SET GENERATOR GEN_C_MERJEDN TO 6;

COMMIT;
