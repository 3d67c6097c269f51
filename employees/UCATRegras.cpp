/*
 * Holds the rules of the notice that need neither widgets nor datasets: fixed item lists,
 * conversions between combo positions and stored codes, enabling flags, the pending-field list and
 * the worked-hours format. Results depend on the arguments alone, and the only thing kept between
 * calls is the street-type list. The place codes are derived from the length and order of their
 * item list, so list and conversions must change together.
 */
#include "UCATRegras.h"

#include <QSet>

namespace vemo::employees {

QStringList fItensTpCat()
{
    return {QStringLiteral("Inicial"), QStringLiteral("Reabertura"), QStringLiteral("Comunicação de Óbito")};
}

QStringList fItensIniciatCAT()
{
    return {QStringLiteral("Iniciativa do Empregador"), QStringLiteral("Ordem judicial"),
            QStringLiteral("Determinação de Órgão Fiscalizador")};
}

QStringList fItensTpLocal()
{
    return {QStringLiteral("Estabelecimento do Empregador no Brasil"),
            QStringLiteral("Estabelecimento do Empregador no Exterior"),
            QStringLiteral("Estabelecimento de Terceiros onde o Empregador Presta Serviços"),
            QStringLiteral("Via Pública"),
            QStringLiteral("Área Rural"),
            QStringLiteral("Embarcação"),
            QStringLiteral("Outros")};
}

QStringList fItensTpInscricao()
{
    return {QStringLiteral("CPF"), QStringLiteral("CNPJ"), QStringLiteral("CAEPF"), QStringLiteral("CNO")};
}

QStringList fItensLateralidade()
{
    return {QStringLiteral("N/A"), QStringLiteral("Esquerda"), QStringLiteral("Direita"), QStringLiteral("Ambas")};
}

QStringList fItensOrgaoClasse()
{
    return {QStringLiteral("CRM"), QStringLiteral("CRO"), QStringLiteral("RMS")};
}

QStringList fItensTipoLogradouro()
{
    // Adjacent literals are joined before the split, so BLO, LRG, PRR and VAC run across two
    // source lines. Blanks count: "A V" and "AV" are separate items.
    static const QStringList itens = QString::fromLatin1(
        "A|AC|ACA|ACL|AD|AE|AER|AL|AMD|AME|AN|ANT|ART|AT|ATL|A V|AV|AVC|AVM|AVV|BAL|BC|BCO|BEL|BL|B"
        "LO|BLS|BLV|BSQ|BVD|BX|C|CAL|CAM|CAN|CH|CHA|CIC|CIR|CJ|CJM|CMP|COL|COM|CON|COND|COR|CPO|CRG"
        "|CTN|DSC|DSV|DT|EB|EIM|ENS|ENT|EQ|ESC|ESD|ESE|ESI|ESL|ESM|ESP|ESS|EST|ESV|ETA|ETC|ETD|ETN|"
        "ETP|ETT|EVA|EVD|EX|FAV|FAZ|FER|FNT|FRA|FTE|GAL|GJA|HAB|IA|IND|IOA|JD|JDE|LD|LGA|LGO|LOT|LR"
        "G|LT|MER|MNA|MOD|MRG|MRO|MTE|NUC|NUR|O|OUT|PAR|PAS|PAT|PC|PCE|PDA|PDO|PNT|PR|PRL|PRM|PRQ|P"
        "RR|PSA|PSG|PSP|PSS|PTE|PTO|Q|QTA|QTS|R|R I|R L|R P|R V|RAM|RCR|REC|RER|RES|RET|RLA|RMP|ROA"
        "|ROD|ROT|RPE|RPR|RTN|RTT|SEG|SIT|SRV|ST|SUB|TCH|TER|TR|TRV|TUN|TV|TVP|TVV|UNI|V|V C|V L|VA"
        "C|VAL|VCO|VD|V-E|VER|VEV|VL|VLA|VLE|VLT|VPE|VRT|ZIG").split(u'|');
    return itens;
}

// Position plus one gives the code, except that the last item is 9: with seven items, 0 gives 1, 5
// gives 6 and 6 gives 9. A position outside the list, such as -1 for no selection, gives 0.
int fTpLocalDoItem(int iItem)
{
    const int ultimo = int(fItensTpLocal().size()) - 1;
    if (iItem < 0 || iItem > ultimo)
        return 0;
    return iItem == ultimo ? 9 : iItem + 1;
}

int fItemDoTpLocal(int iTpLocal)
{
    const int ultimo = int(fItensTpLocal().size()) - 1;
    if (iTpLocal == 9)
        return ultimo;
    // Codes 1 to 6 map to positions 0 to 5; 0, 7 and 8 have no item and give -1.
    return iTpLocal >= 1 && iTpLocal <= ultimo ? iTpLocal - 1 : -1;
}

EstadoCombosCAT fEstadoCombosCAT(int iTpCat, int iIniciatCAT, const QString& sCodAmb, int iTpLocal)
{
    EstadoCombosCAT e;
    e.origem = iTpCat == 2 || iTpCat == 3;
    // A code of blanks only counts as empty here.
    e.inscricao = (iIniciatCAT == 1 || iIniciatCAT == 3) && sCodAmb.trimmed().isEmpty();
    e.exterior = iTpLocal == 2;
    return e;
}

bool fLimpaExterior(int iTpLocal)
{
    return iTpLocal != 2;
}

QStringList fItensValidacaoCAT(const ValidacaoCAT& v)
{
    QStringList itens = v.camposCAT;
    if (!v.temParte)
        itens << QStringLiteral("- Parte do Corpo Atingida");
    if (!v.temAgente)
        itens << QStringLiteral("- Agente Causador do Acidente");
    itens << v.camposLocal;
    // Without an attendance date, the missing attendance fields are not reported.
    if (v.temDataAtendimento)
        itens << v.camposAtendimento;
    return itens;
}

QList<LinhaCatalogo> fLinhasNovas(const QList<int>& lIdsNaLista, const QList<LinhaCatalogo>& lEscolhidas)
{
    QSet<int> tidos(lIdsNaLista.begin(), lIdsNaLista.end());
    QList<LinhaCatalogo> novas;
    for (const LinhaCatalogo& l : lEscolhidas) {
        if (tidos.contains(l.id))
            continue;
        // Recording the id at once also drops a row chosen twice: with 5 in the list, choosing 5,
        // 7, 7 adds a single 7. The order of choice is kept.
        tidos.insert(l.id);
        novas << l;
    }
    return novas;
}

int feSocialNovaCAT(int iGerEveSocial, int ieSocialCliente)
{
    // Gives 0 only when both arguments are 0; any other value in either gives 1.
    return iGerEveSocial == 0 && ieSocialCliente == 0 ? 0 : 1;
}

QString fHorasTrabalhadasTexto(int iHHMM)
{
    // The -1 that fHorasTrabalhadas returns for unusable text is therefore shown as 00:00.
    if (iHHMM < 0)
        iHHMM = 0;
    return QStringLiteral("%1:%2").arg(iHHMM / 100, 2, 10, QLatin1Char('0')).arg(iHHMM % 100, 2, 10, QLatin1Char('0'));
}

int fHorasTrabalhadas(const QString& sTexto)
{
    QString d;
    for (QChar c : sTexto) {
        if (c.isDigit())
            d += c;
    }
    if (d.isEmpty() || d.size() > 4)
        return -1;
    // Padding on the left makes the last two digits the minutes: "8:30" becomes 0830 and returns
    // 830, while "8" becomes 0008, eight minutes.
    d = d.rightJustified(4, u'0');
    const int horas = d.left(2).toInt();
    const int minutos = d.mid(2).toInt();
    if (minutos > 59)
        return -1;
    return horas * 100 + minutos;
}

} // namespace vemo::employees
