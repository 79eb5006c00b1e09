#pragma once
// Font set-ups a society's machines meet, each a fontconfig of its own: a test runs one of this
// binary's disabled tests in a child process under it (fonts are read once a process).
#include <QString>
#include <QStringList>

// The fonts of a set-up. `dossiers`: the folders of the faces; empty, no font at all.
struct JeuDePolices {
  QString nom;
  QStringList dossiers;
  bool systeme = false;  // the machine's own fontconfig, whatever `dossiers` says
};

// The installed fonts; DejaVu alone; URW alone (CFF and Type 1 faces, its Dingbats and Symbols
// among them, without the system's aliases); none.
JeuDePolices polices_installees();
JeuDePolices polices_dejavu();
// Liberation with DejaVu Serif alone beside it, copied into `dossier`: the marks Liberation lacks
// come from DejaVu Serif, stacked by Qt one above the other.
JeuDePolices polices_liberation_et_dejavu_serif(const QString& dossier);
JeuDePolices polices_urw();
JeuDePolices aucune_police();
// Liberation, DejaVu and URW with Droid Sans Fallback, a face without Latin letters (no glyph
// for "A"), as Ghostscript's recommended fonts install it.
JeuDePolices polices_sans_latin();
// URW with Droid Sans Fallback: no face of the usual families, Dingbats among the faces, and one
// face without Latin letters.
JeuDePolices polices_urw_sans_latin();
// A folder holding one bitmap face without outlines (BDF, written there), and nothing else.
JeuDePolices polices_bitmap(const QString& dossier);
// Droid Sans Fallback alone: outlines, but no Latin letter.
JeuDePolices polices_droid();
// URW's symbol faces alone (Dingbats, Standard Symbols), copied into `dossier`: their OpenType copies,
// whose Unicode map gives the codes of letters to pictures, or their Type 1 copies.
JeuDePolices polices_symboles_opentype(const QString& dossier);
JeuDePolices polices_symboles_type1(const QString& dossier);

// Whether `texte` holds a letter written from right to left that no installed face of this process has.
bool droite_a_gauche_sans_face(const QString& texte);
// The characters of `texte` that no installed face of this process has, its marks aside (a vowel
// mark takes no room of its own): the empty boxes a page shows for it.
qsizetype lettres_sans_face(const QString& texte);

struct Enfant {
  int code = -1;   // the child's exit code; -1 when it did not end normally
  QString sortie;  // its output and its errors
};

// Runs the disabled test `test` ("Suite.DISABLED_Nom") of this binary under `jeu`, its fontconfig
// and cache in `dossier`, with `environnement` added ("NOM=valeur").
Enfant lance_sous_polices(const QString& test, const JeuDePolices& jeu, const QString& dossier,
                          const QStringList& environnement = {});
