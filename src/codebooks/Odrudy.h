#pragma once
// The codebook of grape varieties "Odrůdy" (C_ODRUDY): a variety has a name,
// a short mark and a place in the lists. Vineyards (VINICE_HEAD.ID_ODRUDA)
// and the wine labels' EU data keep its ID; the codebook's own rules live
// here, its windows in ui/CisOdrudy, the pick in framework/ui/VyberZaznamu.h.

#include <QString>
#include <QVariant>

class Databaze;

// The name of the variety `id`; empty when there is none of that ID.
QString NazevOdrudy(const Databaze& db, int id);

// Why a variety cannot be saved with this name, or empty when it can: the
// name must be filled in and no other variety (another ID, `id` null for a
// new one) may bear it (letter case and blanks around do not count).
QString KontrolaOdrudy(const Databaze& db, const QVariant& id, const QString& nazev);

// The records that refer to the variety `id` (vineyards, wine labels' EU
// data): a variety in use is not deleted.
int PocetPouzitiOdrudy(const Databaze& db, int id);
// Why the variety cannot be deleted, or empty when it can.
QString KontrolaSmazaniOdrudy(const Databaze& db, int id);

// The place of a new variety in the lists: after the last one.
int DalsiPoradiOdrudy(const Databaze& db);
