#pragma once
// The fixture: acts in every base of a program folder, some found nowhere else, and the mother base's files
// waiting in import.
#include <QString>

#include "commun/dossier_temp.h"

namespace sans_perte {

// The files of the fixture, relative to the program folder.
inline const QString kFichiers[] = {QStringLiteral("bdd/releves.mdb"),     QStringLiteral("bdd-gen/Hvienne.mdb"),
                                    QStringLiteral("bdd-gen/Correze.mdb"), QStringLiteral("bdd-gen/Creuse.mdb"),
                                    QStringLiteral("bdd/87000.mdb"),       QStringLiteral("bdd/19000.mdb"),
                                    QStringLiteral("bdd/23000.mdb"),       QStringLiteral("export/releves87.mdb"),
                                    QStringLiteral("sauve/LO87086.mdb"),   QStringLiteral("sauve/LO87084.mdb"),
                                    QStringLiteral("import/actes.csv"),    QStringLiteral("import/individus.csv")};

// Built once, copied into each session's program folder.
const DossierTemporaire& fixture();

}  // namespace sans_perte
