#!/usr/bin/python3
"""Modèle de référence exact du calcul de pension et des textes de nombres.

Toute l'arithmétique est faite sur des fractions exactes (fractions.Fraction)
puis arrondie explicitement au format voulu :
  - EXT : binaire étendu 80 bits (significande 64 bits), arrondi au plus
    proche, égalité vers le pair, sous-normaux jusqu'à 2^-16445 ;
  - DBL : double IEEE 754 (significande 53 bits), sous-normaux jusqu'à
    2^-1074.
Un dépassement de capacité rend l'infini (INFINI ou -INFINI) ; c'est à
l'appelant de le transformer en erreur.

Le module n'utilise que la bibliothèque standard.

  python3 modele.py --auto-test            vérifie les exemples connus
  python3 modele.py SMB5A NBA SF ALLFAM [NBRENF]
                                           affiche une ligne de résultats
"""

import math
import re
import sys
from fractions import Fraction

INFINI = math.inf


# ---------------------------------------------------------------------------
# Arrondi binaire
# ---------------------------------------------------------------------------

class FormatBinaire:
    """Format flottant binaire : P bits de significande, exposants normaux
    emin..emax (valeur = 1.f x 2^e)."""

    def __init__(self, nom, p, emin, emax):
        self.nom = nom
        self.p = p
        self.emin = emin
        self.emax = emax
        self.max_fini = Fraction((1 << p) - 1) * Fraction(2) ** (emax - p + 1)
        self.plus_petit = Fraction(1, 1 << -(emin - p + 1))
        self.seuil_infini = Fraction(1 << (emax + 1))

    def __repr__(self):
        return self.nom


EXT = FormatBinaire("étendu", 64, -16382, 16383)
DBL = FormatBinaire("double", 53, -1022, 1023)


def _log2_plancher(n, d):
    """floor(log2(n/d)) pour n, d > 0 entiers."""
    e = n.bit_length() - d.bit_length()
    if e >= 0:
        if n < (d << e):
            e -= 1
    else:
        if (n << -e) < d:
            e -= 1
    return e


def arrondir(q, fmt):
    """Arrondit la valeur exacte q (Fraction, int, ou infini) au format fmt,
    au plus proche, égalité vers le pair. Rend une Fraction, ou +/-INFINI
    quand la valeur arrondie dépasse le plus grand fini du format."""
    if isinstance(q, float):
        if math.isinf(q):
            return q
        q = Fraction(q)
    if q == 0:
        return Fraction(0)
    q = Fraction(q)
    negatif = q < 0
    n, d = abs(q.numerator), q.denominator
    e = max(_log2_plancher(n, d), fmt.emin)
    decalage = fmt.p - 1 - e  # la valeur arrondie est un multiple de 2^-decalage
    if decalage >= 0:
        num, den = n << decalage, d
    else:
        num, den = n, d << -decalage
    entier, reste = divmod(num, den)
    if 2 * reste > den or (2 * reste == den and entier & 1):
        entier += 1
    if entier == 0:
        return Fraction(0)
    if decalage >= 0:
        v = Fraction(entier, 1 << decalage)
    else:
        v = Fraction(entier << -decalage)
    if v > fmt.max_fini:
        return -INFINI if negatif else INFINI
    return -v if negatif else v


def est_infini(v):
    return isinstance(v, float)


def ext(q):
    return arrondir(q, EXT)


def dbl(q):
    return arrondir(q, DBL)


def _arrondir_entier_ext(m):
    """Arrondi d'un entier positif ou nul à 64 bits significatifs ; rend un
    entier, ou INFINI au-delà du plus grand étendu."""
    lb = m.bit_length()
    if lb <= 64:
        return m
    dec = lb - 64
    entier = m >> dec
    reste = m - (entier << dec)
    moitie = 1 << (dec - 1)
    if reste > moitie or (reste == moitie and entier & 1):
        entier += 1
    r = entier << dec
    if r > EXT.max_fini:
        return INFINI
    return r


def double_suivant(x, sens):
    """Double voisin de x (Fraction, valeur de double) vers +inf (sens=+1) ou
    -inf (sens=-1). Sert aux auto-tests et au générateur."""
    return Fraction(math.nextafter(float(x), math.inf * sens))


# ---------------------------------------------------------------------------
# Erreurs
# ---------------------------------------------------------------------------

class Echec(Exception):
    """Échec porteur d'un message (conversion refusée ou dépassement)."""

    def __init__(self, message):
        super().__init__(message)
        self.message = message


class ErreurConversion(Echec):
    pass


class Debordement(Echec):
    def __init__(self):
        super().__init__("Débordement en virgule flottante")


MSG_FLOTTANT = "'%s' n'est pas une valeur en virgule flottante correcte"
MSG_ENTIER = "'%s' n'est pas une valeur entière correcte"


def texte_boite(message):
    """Texte de la boîte d'erreur : le message, suivi d'un point si son
    dernier caractère a un code supérieur à celui du point (46)."""
    if message and ord(message[-1]) > 46:
        return message + "."
    return message


# ---------------------------------------------------------------------------
# Lecture d'un nombre
# ---------------------------------------------------------------------------

CHIFFRES = "0123456789"
CHIFFRES_HEXA = "0123456789abcdefABCDEF"

_puissances_ext = {}


def _puissance_ext(k):
    """10^k arrondi à l'étendu le plus proche."""
    v = _puissances_ext.get(k)
    if v is None:
        v = ext(Fraction(10) ** k)
        _puissances_ext[k] = v
    return v


def lire_nombre(t):
    """Texte -> valeur d'un double (Fraction ; -0 rendu comme 0).
    Lève ErreurConversion ou Debordement."""
    refus = ErreurConversion(MSG_FLOTTANT % t)
    i, L = 0, len(t)
    while i < L and t[i] == ' ':
        i += 1
    negatif = False
    if i < L and t[i] in '+-':
        negatif = t[i] == '-'
        i += 1
    debut = i
    chiffres = []
    while i < L and t[i] in CHIFFRES:
        chiffres.append(ord(t[i]) - 48)
        i += 1
    nb_decimales = 0
    if i < L and t[i] == '.':
        i += 1
        while i < L and t[i] in CHIFFRES:
            chiffres.append(ord(t[i]) - 48)
            nb_decimales += 1
            i += 1
    if i == debut:
        raise refus
    exposant = 0
    if i < L and t[i] in 'Ee':
        i += 1
        exp_negatif = False
        if i < L and t[i] in '+-':
            exp_negatif = t[i] == '-'
            i += 1
        # la lecture des chiffres s'arrête dès que la valeur lue atteint 500
        while i < L and t[i] in CHIFFRES and exposant < 500:
            exposant = exposant * 10 + (ord(t[i]) - 48)
            i += 1
        if exp_negatif:
            exposant = -exposant
    while i < L and t[i] == ' ':
        i += 1
    if i != L:
        raise refus

    # accumulation chiffre par chiffre, chaque opération arrondie à l'étendu
    m = 0
    for c in chiffres:
        m = _arrondir_entier_ext(m * 10)
        if m == INFINI:
            raise refus
        m = _arrondir_entier_ext(m + c)
        if m == INFINI:
            raise refus

    n = exposant - nb_decimales
    v = Fraction(m)
    if n > 0:
        v = ext(v * _puissance_ext(n % 32))
        if (n // 32) % 16 and not est_infini(v):
            v = ext(v * _puissance_ext(32 * ((n // 32) % 16)))
        if n // 512 and not est_infini(v):
            v = ext(v * _puissance_ext(512 * (n // 512)))
        if est_infini(v):
            raise refus
    elif n < 0:
        p = -n
        if p >= 5120:
            v = Fraction(0)
        else:
            v = ext(v / _puissance_ext(p % 32))
            if (p // 32) % 16:
                v = ext(v / _puissance_ext(32 * ((p // 32) % 16)))
            if p // 512:
                v = ext(v / _puissance_ext(512 * (p // 512)))
    if negatif:
        v = -v
    r = dbl(v)
    if est_infini(r):
        raise Debordement()
    return r


# ---------------------------------------------------------------------------
# Lecture d'un entier
# ---------------------------------------------------------------------------

def lire_entier(t):
    """Texte -> entier signé 32 bits. Lève ErreurConversion."""
    refus = ErreurConversion(MSG_ENTIER % t)
    i, L = 0, len(t)
    while i < L and t[i] == ' ':
        i += 1
    negatif = False
    if i < L and t[i] in '+-':
        negatif = t[i] == '-'
        i += 1
    reste = t[i:]
    hexa = None
    if reste[:2] in ('0x', '0X'):
        hexa = reste[2:]
    elif reste[:1] in ('$', 'x', 'X') and reste:
        hexa = reste[1:]
    if hexa is not None:
        if not hexa or any(c not in CHIFFRES_HEXA for c in hexa):
            raise refus
        significatifs = hexa.lstrip('0')
        if len(significatifs) > 8:
            raise refus
        v = int(significatifs or '0', 16)
        if v > 0xFFFFFFFF:
            raise refus
        if negatif:
            v = (-v) & 0xFFFFFFFF
        return v - (1 << 32) if v >= (1 << 31) else v
    if not reste or any(c not in CHIFFRES for c in reste):
        raise refus
    significatifs = reste.lstrip('0')
    if len(significatifs) > 10:
        raise refus
    v = int(significatifs or '0')
    if negatif:
        if v > 2147483648:
            raise refus
        return -v
    if v > 2147483647:
        raise refus
    return v


# ---------------------------------------------------------------------------
# Textes des nombres
# ---------------------------------------------------------------------------

SANS_LIMITE = None


def _puissance10(k):
    return Fraction(10) ** k


def vers_forme_decimale(x, precision, decimales):
    """Forme décimale (Exposant, Negatif, Chiffres) d'une valeur de double
    exacte x : arrondi à 18 chiffres significatifs (au plus proche, égalité
    vers le pair), puis arrondi « demi vers le haut » au chiffre voulu."""
    x = Fraction(x)
    if x == 0:
        return (0, False, '')
    a = abs(x)
    E = math.floor(math.log10(float(a))) + 1
    while a >= _puissance10(E):
        E += 1
    while a < _puissance10(E - 1):
        E -= 1
    s = a * _puissance10(18 - E)
    entier, reste = divmod(s.numerator, s.denominator)
    if 2 * reste > s.denominator or (2 * reste == s.denominator and entier & 1):
        entier += 1
    if entier == 10 ** 18:
        entier = 10 ** 17
        E += 1
    c = str(entier)
    assert len(c) == 18
    k = 10 ** 9 if decimales is SANS_LIMITE else E + decimales
    if k < 0:
        return (0, False, '')
    if k > precision:
        k = precision
    if k < 18:
        if c[k] < '5':
            c = c[:k]
        elif k == 0 or c[:k] == '9' * k:
            c = '1'
            E += 1
        else:
            c = str(int(c[:k]) + 1)
    c = c.rstrip('0')
    if not c:
        return (0, False, '')
    return (E, x < 0, c)


def texte_general(x):
    E, negatif, c = vers_forme_decimale(x, 15, SANS_LIMITE)
    if not c:
        return "0"
    s = "-" if negatif else ""
    if E > 15 or E < -3:
        s += c[0]
        if len(c) > 1:
            s += "." + c[1:]
        s += "E"
        if E - 1 < 0:
            s += "-"
        s += str(abs(E - 1))
    elif E > 0:
        s += c[:E].ljust(E, '0')
        if len(c) > E:
            s += "." + c[E:]
    else:
        s += "0." + "0" * (-E) + c
    return s


def format_taux(x):
    return texte_general(x) + "%"


def format_montant(x):
    x = Fraction(x)
    if x == 0:
        return "0.00"
    E, negatif, c = vers_forme_decimale(x, 18, 2)
    if E > 18:
        s = texte_general(x)
    elif not c:
        s = ""
    else:
        s = "-" if negatif else ""
        if E > 0:
            s += c[:E].ljust(E, '0')
        if len(c) > max(E, 0):
            s += "."
            if E < 0:
                s += "0" * (-E)
            s += c[max(E, 0):]
    p = s.find(".")
    if p < 0:
        return s + ".00"
    if len(s) - p - 1 == 1:
        return s + "0"
    return s


# ---------------------------------------------------------------------------
# Calcul de la pension
# ---------------------------------------------------------------------------

TX_002 = ext(Fraction(2, 100))
TX_020 = ext(Fraction(20, 100))
TX_030 = ext(Fraction(30, 100))
TX_035 = ext(Fraction(35, 100))
TX_040 = ext(Fraction(40, 100))
TX_080 = ext(Fraction(80, 100))
TX_060 = ext(Fraction(60, 100))
TX_010 = ext(Fraction(10, 100))
IMPOT_TRANCHE_HAUTE = Fraction(31000) + Fraction(1, 1 << 49)


def _stocker(q):
    """Rangement d'une quantité dans un double ; dépassement -> échec."""
    r = dbl(q)
    if est_infini(r):
        raise Debordement()
    return r


def alloc_fam(n):
    """Allocation familiale (calculée exactement, sans repli sur 32 bits)."""
    return n * 600 if n <= 5 else (n - 5) * 300 + 3000


def calculer_pension(smb5a, nba, sf, allfam, nbrenf):
    """smb5a : valeur de double (Fraction) ; les autres : entiers.
    Rend un dict des résultats (valeurs exactes de doubles).
    Lève Debordement quand une quantité rangée sort des doubles."""
    smb5a = Fraction(smb5a)
    tx_reel = _stocker(Fraction(nba) * Fraction(5, 2))
    tx_max = tx_reel
    if tx_max > 80:
        tx_max = Fraction(80)
    sal_p = _stocker(ext(ext(smb5a * tx_max) / 100))
    rss = Fraction(0)
    if sal_p > 15000:
        rss = _stocker(ext(TX_002 * sal_p))
    b = _stocker(ext(sal_p - rss))

    if b <= 10000:
        t = Fraction(0)
    elif b <= 30000:
        t = _stocker(ext(ext(b - 10000) * TX_020))
    elif b <= 120000:
        t = _stocker(ext(ext(ext(b - 30000) * TX_030) + 4000))
    else:
        t = _stocker(ext(ext(ext(b - 120000) * TX_035) + IMPOT_TRANCHE_HAUTE))

    # abattement général
    a = _stocker(ext(TX_040 * t))
    if a < 1000:
        a = Fraction(1000)
    if a > 1500:
        a = Fraction(1500)
    if t == 0:
        a = Fraction(0)
    t = _stocker(ext(t - a))

    # exonération des petites pensions
    if b <= 20000:
        t = Fraction(0)

    # abattement retraité
    if 20000 < b <= 25000:
        f = TX_080
    elif 25000 < b <= 30000:
        f = TX_060
    elif 30000 < b <= 35000:
        f = TX_030
    elif 35000 < b <= 40000:
        f = TX_010
    else:
        f = None
    r = Fraction(0) if f is None else _stocker(ext(f * t))
    if r > 1000:
        r = Fraction(1000)
    t = _stocker(ext(t - r))
    rirg = t

    maj_c = Fraction(2500) if sf == 1 else Fraction(0)
    n0 = _stocker(ext(ext(ext(sal_p - rss) - rirg) + maj_c))

    rev12 = Fraction(0)
    comp_dif = Fraction(0)
    if nba >= 15 and n0 < 15000:
        rev12 = _stocker(ext(15000 - n0))
        if rev12 > 1500:
            rev12 = Fraction(1500)
            comp_dif = _stocker(ext(ext(15000 - n0) - 1500))

    net_m = _stocker(ext(ext(ext(ext(ext(sal_p - rss) - rirg) + maj_c) + rev12) + comp_dif))

    alloc = Fraction(alloc_fam(nbrenf)) if allfam == 1 else Fraction(0)
    net_maf = _stocker(ext(net_m + alloc))

    return {
        'TxReel': tx_reel, 'TxMax': tx_max, 'SalP': sal_p, 'RSS': rss,
        'RIRG': rirg, 'MajC': maj_c, 'Rev12': rev12, 'CompDif': comp_dif,
        'NetM': net_m, 'AllocFam': alloc, 'NetMAF': net_maf,
    }


# ---------------------------------------------------------------------------
# Une ligne du traitement par lot
# ---------------------------------------------------------------------------

# Les champs dans l'ordre de la fenêtre, de haut en bas : le complément
# différentiel au-dessus de la revalorisation.
COLONNES_RESULTAT = ['TxReel', 'TxMax', 'SalP', 'RSS', 'RIRG', 'MajC',
                     'CompDif', 'Rev12', 'NetM', 'NetMAF', 'Erreur']
COLONNES_ENTREE = ['SMB5A', 'NBA', 'SF', 'AllFam', 'NbrEnf']


SENS_SF = ("0 Célibataire, 1 Marié avec Conjoint à Charge (Conjoint non salarié), "
           "2 Marié avec Conjoint à Charge, 3 Divorcé, 4 Veuf")
SENS_ALLFAM = "0 Non, 1 Oui"
MSG_HORS_SENS = "%s n'est pas une valeur possible (%s)"
MSG_NEGATIF = "la valeur '%s' ne peut pas être négative"
INDICE_MILLIERS = "séparateur de milliers ? écrivez %s"
INDICE_VIRGULE = "virgule décimale ? essayez --decimale virgule"
# Chiffres groupés par milliers : 1 à 3 chiffres, puis des groupes d'un blanc
# (espace, U+00A0 ou U+202F) et de trois chiffres, une partie décimale
# facultative, un signe et des espaces autour.
GROUPES_DE_MILLIERS = re.compile(" *([+-]?[0-9]{1,3}(?:[ \u00a0\u202f][0-9]{3})+(?:[.,][0-9]*)?) *")


class HorsSens(Exception):
    """Code lu comme un entier, mais sans signification."""

    def __init__(self, message):
        super().__init__(message)
        self.message = message


def lire_code(texte, maximum, sens):
    """Entier de 0 à maximum ; HorsSens pour un autre entier (le texte cité
    tel quel), ErreurConversion pour un texte qui n'est pas un entier."""
    v = lire_entier(texte)
    if v < 0 or v > maximum:
        raise HorsSens(MSG_HORS_SENS % (texte, sens))
    return v


def virgule_decimale_probable(smb5a, separateur):
    """Un montant refusé d'un fichier à point-virgule, avec une virgule et
    sans point : celui d'un tableur français."""
    return separateur == ";" and "," in smb5a and "." not in smb5a


def indices_montant(smb5a, separateur):
    """Ce qu'un montant refusé voulait sans doute dire : ses chiffres groupés
    par milliers, écrits sans les blancs, et, dans un fichier à point-virgule,
    la virgule décimale. Rend le texte ajouté au refus, vide s'il n'y en a
    pas."""
    indices = []
    groupes = GROUPES_DE_MILLIERS.fullmatch(smb5a)
    if groupes:
        indices.append(INDICE_MILLIERS % re.sub("[ \u00a0\u202f]", "", groupes.group(1)))
    if virgule_decimale_probable(smb5a, separateur):
        indices.append(INDICE_VIRGULE)
    return " (%s)" % " ; ".join(indices) if indices else ""


class Negatif(Exception):
    """Valeur lue, mais négative."""

    def __init__(self, texte):
        super().__init__(MSG_NEGATIF % texte)
        self.message = MSG_NEGATIF % texte


class Ligne:
    """Une ligne calculée : les dix textes des champs ("" pour un champ non
    écrit) et leurs valeurs (fractions exactes des doubles rangés, les taux
    en pour cent ; None pour un champ non écrit), dans l'ordre de
    COLONNES_RESULTAT ; la colonne du texte refusé (None si l'erreur n'en
    nomme aucune), le message d'erreur (None sans erreur) et les indices
    qui suivent le refus d'un mensuel moyen ("" sinon)."""

    def __init__(self, textes, valeurs, colonne=None, message=None, indice=""):
        self.textes, self.valeurs = textes, valeurs
        self.colonne, self.message, self.indice = colonne, message, indice

    def erreur(self):
        """Le texte de la colonne Erreur."""
        if self.message is None:
            return ""
        if self.colonne is None:
            return self.message
        return "%s : %s%s" % (self.colonne, self.message, self.indice)


def calculer_ligne_detaillee(smb5a, nba, sf, allfam, nbrenf="0", separateur=","):
    """Textes saisis -> Ligne. separateur est celui du fichier."""
    vides, rien = [""] * 10, [None] * 10
    colonne = 'SMB5A'
    try:
        v_smb5a = lire_nombre(smb5a)
        if v_smb5a < 0:
            raise Negatif(smb5a)
        colonne = 'NBA'
        v_nba = lire_entier(nba)
        if v_nba < 0:
            raise Negatif(nba)
        colonne = 'SF'
        v_sf = lire_code(sf, 4, SENS_SF)
        colonne = 'AllFam'
        v_allfam = lire_code(allfam, 1, SENS_ALLFAM)
    except (HorsSens, Negatif) as e:
        return Ligne(vides, rien, colonne, e.message)
    except Echec as e:
        indice = indices_montant(smb5a, separateur) if colonne == 'SMB5A' else ""
        return Ligne(vides, rien, colonne, texte_boite(e.message), indice)
    refus_enfants = None
    v_nbrenf = 0
    if v_allfam == 1:
        try:
            v_nbrenf = lire_entier(nbrenf)
            if v_nbrenf < 0:
                refus_enfants = MSG_NEGATIF % nbrenf
        except Echec as e:
            refus_enfants = texte_boite(e.message)
    try:
        r = calculer_pension(v_smb5a, v_nba, v_sf, v_allfam, v_nbrenf)
    except Echec as e:
        return Ligne(vides, rien, None, texte_boite(e.message))
    noms = COLONNES_RESULTAT[:10]
    textes = [format_taux(r[n]) if n.startswith('Tx') else format_montant(r[n]) for n in noms]
    valeurs = [r[n] for n in noms]
    if refus_enfants is not None:
        textes[9], valeurs[9] = "", None
        return Ligne(textes, valeurs, 'NbrEnf', refus_enfants)
    return Ligne(textes, valeurs)


def calculer_ligne(smb5a, nba, sf, allfam, nbrenf="0", separateur=","):
    """Textes saisis -> liste des 11 textes de résultat (10 champs + Erreur).
    Le refus d'un texte, d'un code hors de ses valeurs possibles ou d'une
    valeur négative est précédé du nom de sa colonne ; separateur est celui
    du fichier."""
    ligne = calculer_ligne_detaillee(smb5a, nba, sf, allfam, nbrenf, separateur)
    return ligne.textes + [ligne.erreur()]


# ---------------------------------------------------------------------------
# Auto-tests
# ---------------------------------------------------------------------------

def _auto_tests():
    echecs = []
    nb = [0]

    def verifier(etiquette, obtenu, attendu):
        nb[0] += 1
        if obtenu != attendu:
            echecs.append("%s : obtenu %r, attendu %r" % (etiquette, obtenu, attendu))

    F = lambda s: Fraction(float(s))  # double le plus proche d'un texte décimal

    # -- arrondi binaire
    verifier("ext(90000*0.30)+4000", ext(ext(90000 * TX_030) + 4000), IMPOT_TRANCHE_HAUTE)
    verifier("dbl max", dbl(DBL.max_fini), DBL.max_fini)
    verifier("dbl 2^1024-2^970 déborde", dbl(Fraction(2) ** 1024 - Fraction(2) ** 970), INFINI)
    verifier("dbl juste sous la moitié", dbl(Fraction(2) ** 1024 - Fraction(2) ** 970 - 1),
             DBL.max_fini)
    verifier("dbl plus petit sous-normal", dbl(Fraction(1, 1 << 1074)), Fraction(1, 1 << 1074))
    verifier("dbl moitié du plus petit -> 0", dbl(Fraction(1, 1 << 1075)), 0)
    verifier("dbl 3/4 du plus petit -> plus petit", dbl(Fraction(3, 1 << 1076)),
             Fraction(1, 1 << 1074))
    verifier("ext plus petit sous-normal", ext(Fraction(1, 1 << 16445)), Fraction(1, 1 << 16445))
    verifier("ext moitié du plus petit -> 0", ext(Fraction(1, 1 << 16446)), 0)
    verifier("ext max", ext(EXT.max_fini), EXT.max_fini)
    verifier("ext déborde", ext(Fraction(2) ** 16384), INFINI)
    verifier("ext 2^64+1", ext(Fraction(2 ** 64 + 1)), Fraction(2 ** 64))
    verifier("ext 2^64+3", ext(Fraction(2 ** 64 + 3)), Fraction(2 ** 64 + 4))
    verifier("ext -(2^64+3)", ext(Fraction(-(2 ** 64 + 3))), Fraction(-(2 ** 64 + 4)))
    for s in ("0.1", "0.3", "787.327337", "1e-310", "1.7976931348623157e308", "123.456"):
        verifier("dbl(%s) correctement arrondi" % s, dbl(Fraction(s)), F(s))
    # l'arrondi au double doit coïncider avec la division entière correctement
    # arrondie de Python, normaux et sous-normaux compris
    import random
    alea = random.Random(1)
    for _ in range(3000):
        q = Fraction(alea.randrange(1, 1 << alea.randrange(1, 200)),
                     alea.randrange(1, 1 << alea.randrange(1, 200)))
        q *= Fraction(2) ** alea.randrange(-1100, 1000)
        if alea.random() < 0.5:
            q = -q
        attendu = Fraction(float(q)) if abs(q) < DBL.seuil_infini / 2 else dbl(q)
        verifier("dbl(%r)" % q, dbl(q), attendu)
    # cas d'égalité exacte entre deux doubles
    for k in (1, 3, 5, 7):
        q = Fraction(2 ** 53 + k, 2)
        verifier("dbl égalité %d" % k, dbl(q), Fraction(float(q)))

    # -- FormatMontant
    table_montant = [
        ("0", "0.00"), ("-0", "0.00"), ("0.0004", ".00"), ("0.004", ".00"),
        ("-0.004", ".00"), ("0.005", ".01"), ("-0.005", "-.01"), ("0.05", ".05"),
        ("0.125", ".13"), ("0.5", ".50"), ("-0.5", "-.50"), ("0.995", ".99"),
        ("1", "1.00"), ("1.005", "1.00"), ("1.125", "1.13"), ("2.675", "2.67"),
        ("9.999", "10.00"), ("12.3", "12.30"), ("12.345", "12.35"),
        ("-12.3", "-12.30"), ("15000", "15000.00"), ("15000.5", "15000.50"),
        ("1234567.891", "1234567.89"),
        ("999999999999999.875", "999999999999999.88"),
        ("1e15", "1000000000000000.00"),
        ("1000000000000000.125", "1000000000000000.12"),
        ("1000000000000000.375", "1000000000000000.38"),
        ("1e17", "100000000000000000.00"), ("1e18", "1E18.00"),
        ("1.5e18", "1.5E18"), (str(2 ** 60), "1.15292150460685E18"),
        ("-1e19", "-1E19.00"), ("1e308", "1E308.00"),
    ]
    for v, t in table_montant:
        verifier("FormatMontant(%s)" % v, format_montant(F(v)), t)

    # -- FormatTaux
    table_taux = [
        (F("0"), "0%"), (F("2.5"), "2.5%"), (F("12.5"), "12.5%"), (F("80"), "80%"),
        (F("100"), "100%"), (F("-2.5"), "-2.5%"), (F("5368709117.5"), "5368709117.5%"),
        (F("-5368709120"), "-5368709120%"), (F("0.1"), "0.1%"),
        (Fraction(1 / 3), "0.333333333333333%"), (Fraction(2 / 3), "0.666666666666667%"),
        (F("0.0001"), "0.0001%"), (F("0.00001"), "1E-5%"),
        (F("123456789012345"), "123456789012345%"), (F("1e15"), "1E15%"),
        (F("1234567890123456"), "1.23456789012346E15%"), (F("1.5e300"), "1.5E300%"),
    ]
    for v, t in table_taux:
        verifier("FormatTaux(%s)" % float(v), format_taux(v), t)

    # -- LireNombre
    def essai_nombre(texte):
        try:
            return ("ok", lire_nombre(texte))
        except ErreurConversion as e:
            return ("EConvertError", e.message)
        except Debordement as e:
            return ("EOverflow", e.message)

    table_nombre = [
        ("15000", F("15000"), "15000.00"), ("  15000  ", F("15000"), "15000.00"),
        ("15000.50", F("15000.5"), "15000.50"), ("+15000", F("15000"), "15000.00"),
        ("-15000", F("-15000"), "-15000.00"), (".5", F("0.5"), ".50"),
        ("5.", F("5"), "5.00"), (".", F("0"), "0.00"), ("-.", F("0"), "0.00"),
        ("007.50", F("7.5"), "7.50"), ("1e3", F("1000"), "1000.00"),
        ("1E+3", F("1000"), "1000.00"), ("2.5e-3", F("0.0025"), ".00"),
        ("1e", F("1"), "1.00"), ("1e+", F("1"), "1.00"), (".e5", F("0"), "0.00"),
        ("1e308", F("1e308"), "1E308.00"), ("1e-400", F("0"), "0.00"),
        ("787.327337", double_suivant(F("787.327337"), -1), "787.33"),
    ]
    for texte, valeur, montant in table_nombre:
        r = essai_nombre(texte)
        verifier("LireNombre(%r)" % texte, r, ("ok", valeur))
        if r[0] == "ok":
            verifier("FormatMontant(LireNombre(%r))" % texte, format_montant(r[1]), montant)
    for texte in ("1e400", "1e0500", "1e4932"):
        verifier("LireNombre(%r)" % texte, essai_nombre(texte),
                 ("EOverflow", "Débordement en virgule flottante"))
    for texte in ("2e4932", "1e4999", "1e5000", "", "   ", "abc", "1,5", "1 000",
                  "\t5", "0x10", "1.2.3", "--5", "+ 5"):
        verifier("LireNombre(%r)" % texte, essai_nombre(texte),
                 ("EConvertError", MSG_FLOTTANT % texte))
    verifier("message 1,5", texte_boite(MSG_FLOTTANT % "1,5"),
             "'1,5' n'est pas une valeur en virgule flottante correcte.")
    verifier("message vide", MSG_FLOTTANT % "",
             "'' n'est pas une valeur en virgule flottante correcte")
    verifier("boîte débordement", texte_boite(Debordement().message),
             "Débordement en virgule flottante.")
    # textes de plusieurs milliers de chiffres
    verifier("4000 chiffres (dépasse le double)", essai_nombre("1" * 4000)[0], "EOverflow")
    verifier("6000 chiffres (dépasse l'étendu)", essai_nombre("1" * 6000)[0], "EConvertError")
    verifier("1. suivi de 5000 zéros", essai_nombre("1." + "0" * 5000)[0], "EConvertError")
    verifier("300 chiffres", essai_nombre("1" * 300), ("ok", dbl(ext(Fraction("1" * 300)))))
    verifier("0.<6000 chiffres>", essai_nombre("0." + "0" * 5999 + "1"), ("ok", Fraction(0)))
    verifier("1e-4950 (sous-normal étendu puis 0)", essai_nombre("1e-4950"), ("ok", Fraction(0)))
    verifier("4.9e-324", essai_nombre("4.9e-324"), ("ok", Fraction(1, 1 << 1074)))
    verifier("1.7976931348623157e308", essai_nombre("1.7976931348623157e308"),
             ("ok", DBL.max_fini))

    # -- LireEntier
    def essai_entier(texte):
        try:
            return lire_entier(texte)
        except ErreurConversion as e:
            return ("EConvertError", e.message)

    table_entier = [
        ("20", 20), ("  20", 20), ("+20", 20), ("007", 7), ("-20", -20), ("0", 0),
        ("-0", 0), ("$14", 20), ("x14", 20), ("X14", 20), ("0x14", 20), ("0X14", 20),
        ("$ff", 255), ("$000000000001", 1), ("$FFFFFFFF", -1), ("$80000000", -2147483648),
        ("-$1", -1), ("2147483647", 2147483647), ("-2147483648", -2147483648),
        ("-$FFFFFFFF", 1), ("x1A", 26), ("0x1a", 26), ("-$80000000", -2147483648),
    ]
    for texte, valeur in table_entier:
        verifier("LireEntier(%r)" % texte, essai_entier(texte), valeur)
    for texte in ("20 ", "2147483648", "-2147483649", "$100000000", "", "   ", "Années",
                  "1.5", "1e3", "$", "0x", "x", "- 5", "+-5", "12abc", "\t5"):
        verifier("LireEntier(%r)" % texte, essai_entier(texte),
                 ("EConvertError", MSG_ENTIER % texte))
    verifier("LireEntier(5000 zéros puis 20)", essai_entier("0" * 5000 + "20"), 20)
    verifier("LireEntier($ 5000 zéros puis FF)", essai_entier("$" + "0" * 5000 + "FF"), 255)
    verifier("LireEntier(5000 chiffres)", essai_entier("9" * 5000)[0], "EConvertError")
    verifier("LireEntier(-5000 zéros puis 2147483648)",
             essai_entier("-" + "0" * 5000 + "2147483648"), -2147483648)
    verifier("boîte Années", texte_boite(MSG_ENTIER % "Années"),
             "'Années' n'est pas une valeur entière correcte.")

    # -- CalculerPension, par la ligne complète
    def essai_ligne(smb5a, nba, sf, allfam, nbrenf, attendu, tous_zero=False):
        res = dict(zip(COLONNES_RESULTAT,
                       calculer_ligne(smb5a, str(nba), str(sf), str(allfam), str(nbrenf))))
        etiquette = "Pension(%s, %s, %s, %s, %s)" % (smb5a, nba, sf, allfam, nbrenf)
        if tous_zero:
            for nom in ('SalP', 'RSS', 'RIRG', 'MajC', 'Rev12', 'CompDif', 'NetM'):
                attendu.setdefault(nom, "0.00")
        for nom, t in attendu.items():
            verifier("%s.%s" % (etiquette, nom), res[nom], t)
        verifier("%s.Erreur" % etiquette, res['Erreur'], "")

    essai_ligne("0", 32, 0, 0, 0, {'TxReel': "80%", 'TxMax': "80%"})
    essai_ligne("0", 33, 0, 0, 0, {'TxReel': "82.5%", 'TxMax': "80%"})
    essai_ligne("0", 40, 0, 0, 0, {'TxReel': "100%", 'TxMax': "80%"})
    essai_ligne("18750", 32, 1, 0, 0, {'SalP': "15000.00", 'RSS': "0.00", 'MajC': "2500.00",
                                       'NetM': "17500.00"}, True)
    essai_ligne("18750.02", 32, 0, 0, 0, {'SalP': "15000.02", 'RSS': "300.00",
                                          'Rev12': "299.98", 'NetM': "15000.00"})
    essai_ligne("40000", 10, 0, 0, 0, {'SalP': "10000.00", 'RIRG': "0.00",
                                       'NetM': "10000.00"}, True)
    essai_ligne("25510.20408163265", 32, 0, 0, 0, {'SalP': "20408.16", 'RSS': "408.16",
                                                   'RIRG': "0.00", 'NetM': "20000.00"})
    essai_ligne("25510.22", 32, 0, 0, 0, {'RIRG': "200.00", 'NetM': "19800.01"})
    essai_ligne("38265.30612244898", 32, 0, 0, 0, {'RIRG': "1500.00", 'NetM': "28500.00"})
    essai_ligne("38265.32", 32, 0, 0, 0, {'RIRG': "1750.00", 'NetM': "28250.01"})
    essai_ligne("44642.857142857145", 32, 0, 0, 0, {'RIRG': "3000.00"})
    essai_ligne("44642.87", 32, 0, 0, 0, {'RIRG': "3600.00"})
    essai_ligne("51020.4081632653", 32, 0, 0, 0, {'RIRG': "4950.00"})
    essai_ligne("51020.42", 32, 0, 0, 0, {'RIRG': "5500.00"})
    essai_ligne("153061.22448979592", 32, 0, 0, 0, {'RIRG': "29500.00", 'NetM': "90500.00"})
    essai_ligne("153061.24", 32, 0, 0, 0, {'RIRG': "29500.00", 'NetM': "90500.01"})
    essai_ligne("200000", 35, 0, 0, 0, {'TxReel': "87.5%", 'TxMax': "80%", 'SalP': "160000.00",
                                        'RSS': "3200.00", 'RIRG': "42380.00",
                                        'NetM': "114420.00"})
    essai_ligne("60000", 40, 2, 1, 6, {'SalP': "48000.00", 'RSS': "960.00", 'RIRG': "7612.00",
                                       'MajC': "0.00", 'NetM': "39428.00",
                                       'NetMAF': "42728.00"})
    essai_ligne("40000", 32, 1, 1, 2, {'SalP': "32000.00", 'RSS': "640.00", 'RIRG': "2035.60",
                                       'MajC': "2500.00", 'NetM': "31824.40",
                                       'NetMAF': "33024.40"})
    essai_ligne("20000", 20, 0, 0, 0, {'SalP': "10000.00", 'Rev12': "1500.00",
                                       'CompDif': "3500.00", 'NetM': "15000.00"})
    essai_ligne("26000", 20, 1, 0, 0, {'MajC': "2500.00", 'Rev12': "0.00", 'CompDif': "0.00",
                                       'NetM': "15500.00"})
    essai_ligne("26000", 20, 0, 0, 0, {'Rev12': "1500.00", 'CompDif': "500.00",
                                       'NetM': "15000.00"})
    essai_ligne("0", 15, 0, 0, 0, {'Rev12': "1500.00", 'CompDif': "13500.00",
                                   'NetM': "15000.00"}, True)
    essai_ligne("0", 14, 0, 0, 0, {}, True)
    essai_ligne("35999.97", 15, 0, 0, 0, {'Rev12': "1500.00", 'CompDif': ".01",
                                          'NetM': "15000.00"})
    essai_ligne("0.74", 30, 0, 0, 0, {'SalP': ".55", 'CompDif': "13499.44"})
    essai_ligne("50000", 32, 0, 1, 5, {'NetM': "34466.00", 'NetMAF': "37466.00"})
    essai_ligne("50000", 32, 0, 1, 6, {'NetM': "34466.00", 'NetMAF': "37766.00"})
    essai_ligne("50000", 32, 0, 1, 15, {'NetM': "34466.00", 'NetMAF': "40466.00"})
    essai_ligne("50000", 32, 0, 0, 15, {'NetM': "34466.00", 'NetMAF': "34466.00"})
    # ni « -0 » ni plus de 40 années ne sont refusés ; sans l'allocation, le
    # nombre d'enfants n'est pas lu
    essai_ligne("-0", 32, 0, 0, 0, {'SalP': "0.00", 'NetM': "15000.00"})
    essai_ligne("-1e-400", 32, 0, 0, 0, {'SalP': "0.00"})
    essai_ligne("50000", "-0", 0, 1, "-0", {'TxReel': "0%", 'NetMAF': "0.00"})
    essai_ligne("50000", 45, 0, 0, 0, {'TxReel': "112.5%", 'TxMax': "80%"})
    essai_ligne("50000", 32, 0, 0, -2, {'NetM': "34466.00", 'NetMAF': "34466.00"})

    # valeurs internes aux seuils
    def interne(smb5a, nba, nom, attendu):
        r = calculer_pension(lire_nombre(smb5a), nba, 0, 0, 0)
        verifier("%s(%s, %s)" % (nom, smb5a, nba), r[nom] if nom != 'B' else dbl(ext(r['SalP'] - r['RSS'])),
                 attendu)
    interne("18750", 32, 'SalP', Fraction(15000))
    interne("40000", 10, 'SalP', Fraction(10000))
    interne("25510.20408163265", 32, 'B', Fraction(20000))
    interne("38265.30612244898", 32, 'B', Fraction(30000))
    interne("44642.857142857145", 32, 'B', Fraction(35000))
    interne("51020.4081632653", 32, 'B', Fraction(40000))
    interne("153061.22448979592", 32, 'B', Fraction(120000))
    r = calculer_pension(lire_nombre("35999.97"), 15, 0, 0, 0)
    verifier("N0(35999.97, 15)", dbl(r['SalP'] - r['RSS'] - r['RIRG']), dbl(Fraction("13499.98875")))
    r = calculer_pension(lire_nombre("0.74"), 30, 0, 0, 0)
    verifier("SalP(0.74, 30) < 0.555", r['SalP'] < Fraction("0.555"), True)

    # -- erreurs de la ligne
    def essai_erreur(entrees, attendu_erreur, champs_remplis):
        res = calculer_ligne(*entrees)
        etiquette = "Ligne%r" % (entrees,)
        verifier(etiquette + ".Erreur", res[10], attendu_erreur)
        remplis = [i for i in range(10) if res[i] != ""]
        verifier(etiquette + " champs remplis", len(remplis), champs_remplis)

    hors_sf = " n'est pas une valeur possible (0 Célibataire, 1 Marié avec Conjoint à " \
        "Charge (Conjoint non salarié), 2 Marié avec Conjoint à Charge, 3 Divorcé, 4 Veuf)"
    hors_allfam = " n'est pas une valeur possible (0 Non, 1 Oui)"
    indice = " (virgule décimale ? essayez --decimale virgule)"
    vf = " n'est pas une valeur en virgule flottante correcte."
    table_erreurs = [
        # chaque colonne nomme son refus
        (("1,5", "20", "0", "0", "0"),
         "SMB5A : '1,5' n'est pas une valeur en virgule flottante correcte.", 0),
        (("1e400", "20", "0", "0", "0"), "SMB5A : Débordement en virgule flottante.", 0),
        (("1e5000", "20", "0", "0", "0"),
         "SMB5A : '1e5000' n'est pas une valeur en virgule flottante correcte.", 0),
        (("1000", "Années", "0", "0", "0"),
         "NBA : 'Années' n'est pas une valeur entière correcte.", 0),
        (("1000", "20", "0", "1", "abc"),
         "NbrEnf : 'abc' n'est pas une valeur entière correcte.", 9),
        (("1000", "20", "0", "0", "abc"), "", 10),
        (("", "", "", "", ""),
         "SMB5A : '' n'est pas une valeur en virgule flottante correcte.", 0),
        (("1000", "20", "1 ", "0", "0"), "SF : '1 ' n'est pas une valeur entière correcte.", 0),
        (("1000", "20", "1", "1 ", "0"),
         "AllFam : '1 ' n'est pas une valeur entière correcte.", 0),
        # une valeur négative, citée telle quelle, où elle est lue
        (("-15000", "20", "0", "0", "0"), "SMB5A : la valeur '-15000' ne peut pas être négative", 0),
        ((" -.5e1", "20", "0", "0", "0"), "SMB5A : la valeur ' -.5e1' ne peut pas être négative", 0),
        (("1e308", "-2147483648", "0", "0", "0"),
         "NBA : la valeur '-2147483648' ne peut pas être négative", 0),
        (("1000", "$FFFFFFFF", "0", "0", "0"),
         "NBA : la valeur '$FFFFFFFF' ne peut pas être négative", 0),
        (("50000", "32", "0", "1", "-2"), "NbrEnf : la valeur '-2' ne peut pas être négative", 9),
        (("50000", "32", "0", "1", "-$1"), "NbrEnf : la valeur '-$1' ne peut pas être négative", 9),
        (("-5", "x", "7", "2", "x"), "SMB5A : la valeur '-5' ne peut pas être négative", 0),
        (("abc", "-5", "0", "0", "0"),
         "SMB5A : 'abc' n'est pas une valeur en virgule flottante correcte.", 0),
        (("1000", "-5", "7", "2", "x"), "NBA : la valeur '-5' ne peut pas être négative", 0),
        (("1000", "x", "0", "0", "0", ";"), "NBA : 'x' n'est pas une valeur entière correcte.", 0),
        (("1000", "20", "7", "1", "-2"), "SF : 7" + hors_sf, 0),
        (("-1e400", "20", "0", "0", "0"), "SMB5A : Débordement en virgule flottante.", 0),
        # codes hors de leurs valeurs possibles, cités tels quels
        (("1000", "20", "5", "0", "0"), "SF : 5" + hors_sf, 0),
        (("1000", "20", "-1", "0", "0"), "SF : -1" + hors_sf, 0),
        (("1000", "20", "7", "0", "0"), "SF : 7" + hors_sf, 0),
        (("1000", "20", "$FF", "0", "0"), "SF : $FF" + hors_sf, 0),
        (("1000", "20", "4", "1", "3"), "", 10),
        (("1000", "20", "0", "2", "0"), "AllFam : 2" + hors_allfam, 0),
        (("1000", "20", "0", "-1", "0"), "AllFam : -1" + hors_allfam, 0),
        # le premier texte où la lecture s'arrête donne l'erreur
        (("abc", "20", "7", "2", "0"),
         "SMB5A : 'abc' n'est pas une valeur en virgule flottante correcte.", 0),
        (("1000", "x", "7", "2", "0"), "NBA : 'x' n'est pas une valeur entière correcte.", 0),
        (("1000", "20", "7", "x", "0"), "SF : 7" + hors_sf, 0),
        (("1000", "20", "x", "2", "0"), "SF : 'x' n'est pas une valeur entière correcte.", 0),
        (("1000", "20", "7", "1", "x"), "SF : 7" + hors_sf, 0),
        (("1000", "20", "1", "2", "x"), "AllFam : 2" + hors_allfam, 0),
        (("1e308", "-2147483648", "7", "0", "0"),
         "NBA : la valeur '-2147483648' ne peut pas être négative", 0),
        # la virgule décimale, suggérée dans un fichier à point-virgule
        (("40000,50", "20", "0", "0", "0", ";"),
         "SMB5A : '40000,50' n'est pas une valeur en virgule flottante correcte." + indice, 0),
        (("15,000", "20", "0", "0", "0", ";"),
         "SMB5A : '15,000' n'est pas une valeur en virgule flottante correcte." + indice, 0),
        (("1.000,50", "20", "0", "0", "0", ";"),
         "SMB5A : '1.000,50' n'est pas une valeur en virgule flottante correcte.", 0),
        (("40000,50", "20", "0", "0", "0", ","),
         "SMB5A : '40000,50' n'est pas une valeur en virgule flottante correcte.", 0),
        (("40000,50", "20", "0", "0", "0", "\t"),
         "SMB5A : '40000,50' n'est pas une valeur en virgule flottante correcte.", 0),
        (("1000", "20,5", "0", "0", "0", ";"),
         "NBA : '20,5' n'est pas une valeur entière correcte.", 0),
        (("40000.50", "20", "0", "0", "0", ";"), "", 10),
        # les chiffres groupés par milliers, dans tout fichier, récrits sans
        # les blancs ; avec la virgule décimale, les deux indices
        (("15 000", "20", "0", "0", "0"),
         "SMB5A : '15 000'" + vf + " (séparateur de milliers ? écrivez 15000)", 0),
        (("1\u00a0000\u202f000.5 ", "20", "0", "0", "0", "\t"),
         "SMB5A : '1\u00a0000\u202f000.5 '" + vf + " (séparateur de milliers ? écrivez 1000000.5)",
         0),
        ((" -40 000", "20", "0", "0", "0"),
         "SMB5A : ' -40 000'" + vf + " (séparateur de milliers ? écrivez -40000)", 0),
        (("40 000,50", "20", "0", "0", "0", ";"),
         "SMB5A : '40 000,50'" + vf + " (séparateur de milliers ? écrivez 40000,50 ; "
         "virgule décimale ? essayez --decimale virgule)", 0),
        (("40 000,50", "20", "0", "0", "0", ","),
         "SMB5A : '40 000,50'" + vf + " (séparateur de milliers ? écrivez 40000,50)", 0),
        (("1 5", "20", "0", "0", "0"), "SMB5A : '1 5'" + vf, 0),
        (("1234 567", "20", "0", "0", "0"), "SMB5A : '1234 567'" + vf, 0),
        (("40 00", "20", "0", "0", "0"), "SMB5A : '40 00'" + vf, 0),
        (("15000\u00a0", "20", "0", "0", "0"), "SMB5A : '15000\u00a0'" + vf, 0),
        (("40\t000", "20", "0", "0", "0"), "SMB5A : '40\t000'" + vf, 0),
        (("40 000 x", "20", "0", "0", "0"), "SMB5A : '40 000 x'" + vf, 0),
    ]
    for entrees, attendu_erreur, champs_remplis in table_erreurs:
        essai_erreur(entrees, attendu_erreur, champs_remplis)
    verifier("SF ' 1'", calculer_ligne("1000", "20", " 1", "0")[5], "2500.00")

    for e in echecs:
        print("ÉCHEC", e)
    print("%d vérifications, %d échecs" % (nb[0], len(echecs)))
    return 1 if echecs else 0


def main(argv):
    if len(argv) >= 2 and argv[1] in ("--auto-test", "--self-test"):
        return _auto_tests()
    if 5 <= len(argv) <= 6:
        for nom, texte in zip(COLONNES_RESULTAT, calculer_ligne(*argv[1:])):
            print("%-8s %s" % (nom, texte))
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
