/*
 * Takes the risk-map record's decisions as free functions over plain values; where a column or an
 * answer is needed, the caller passes a callback. The first part covers a map's dates, defaults,
 * closing questions and responsible professionals, the second its programme documents. The slot
 * table drives that second part and also reaches back into the first, since the UpLoad_ defaults
 * of a new map's additional data are built from its rows. The programme states and upload marks
 * set by the defaults are the values the document functions later test.
 */
#include "UMapaRiscosRegras.h"

#include "clients/UCliListasRegras.h"
#include "core/rules/UCopiasMapa.h"

namespace vemo::riskmaps {

// A start of 2024-03-01 ends on 2025-02-28. A start of 2024-02-29 first lands on 2025-02-28 and so
// ends on 2025-02-27. An invalid start gives an invalid date.
QDate fFimVigencia(const QDate& dInicio)
{
    // QDate::addMonths puts a day the target month lacks on its last day.
    return dInicio.isValid() ? dInicio.addMonths(12).addDays(-1) : QDate();
}

// These names complete ID_Frm columns and are not interchangeable with the slot table: PPRAAdendo,
// PPRARenova and PPRAAnexoIV have no row there, while the table's PCMSOAnexoIII is absent from
// fSlotsPCMSO.
QStringList fSlotsPPRA()
{
    return {QStringLiteral("PPRABase"),   QStringLiteral("PPRAAdendo"),   QStringLiteral("PPRARenova"),
            QStringLiteral("PPRAAnexoI"), QStringLiteral("PPRAAnexoII"), QStringLiteral("PPRAAnexoIII"),
            QStringLiteral("PPRAAnexoIV")};
}

QStringList fSlotsLTCAT()
{
    return {QStringLiteral("LTCATBase"), QStringLiteral("LTCATAnexoI")};
}

QStringList fSlotsPCMSO()
{
    return {QStringLiteral("PCMSOBase"), QStringLiteral("PCMSOAdendo"), QStringLiteral("PCMSORenova"),
            QStringLiteral("PCMSOAnexoI"), QStringLiteral("PCMSOAnexoII")};
}

// Derived from the table, so a row added there also adds an UpLoad_ column to
// fPadroesNovoAdicional.
QStringList fSlotsDocumentos()
{
    QStringList l;
    for (const SlotDocto& d : fTabelaSlots())
        l << d.sSlot;
    return l;
}

int feSocialNovoMapa(const QVariant& vgerEveSocial, const QVariant& veSocialCliente)
{
    return clients::feSocialAtivo(vgerEveSocial, veSocialCliente) ? 0 : 1;
}

QList<QPair<QString, QVariant>> fPadroesNovoMapa(const OrigemNovoMapa& Origem)
{
    QList<QPair<QString, QVariant>> v;
    // Calling an empty std::function throws, so an unset Empresa gives null for each company
    // column instead.
    const auto empresa = [&](const QString& campo) { return Origem.Empresa ? Origem.Empresa(campo) : QVariant(); };
    // Adds the type column, then one model column per slot: for the LTCAT, Tipo_LTCAT,
    // ID_FrmLTCATBase and ID_FrmLTCATAnexoI. The same name is read from the company and set on the
    // map, so it must exist under that name in both.
    const auto programa = [&](const char* tipo, const QStringList& vagas) {
        v.append({QString::fromLatin1(tipo), empresa(QString::fromLatin1(tipo))});
        for (const QString& slot : vagas)
            v.append({QStringLiteral("ID_Frm") + slot, empresa(QStringLiteral("ID_Frm") + slot)});
    };
    v.append({QStringLiteral("tpLevFatRiscos"), Origem.tpLevFatRiscos});
    v.append({QStringLiteral("tpDocumentacao"), Origem.tpDocumentacao});
    v.append({QStringLiteral("Tipo_LevPPRA"), Origem.Tipo_LevPPRA});
    programa("Tipo_PPRA", fSlotsPPRA());
    // State 0 keeps the PPRA's document controls off: fOpcoesDocumentos gives false for it, and
    // fControlesSlot gives no print button.
    v.append({QStringLiteral("Status_PPRA"), 0});
    // The value 1 means in house, for which fFiltroResponsaveis picks PPRAProprio; 0 is the
    // outsourced case.
    v.append({QStringLiteral("PPRA_Terceirizado"), 1});
    programa("Tipo_LTCAT", fSlotsLTCAT());
    v.append({QStringLiteral("Status_LTCAT"), 0});
    v.append({QStringLiteral("Tipo_LevPCMSO"), Origem.Tipo_LevPCMSO});
    programa("Tipo_PCMSO", fSlotsPCMSO());
    v.append({QStringLiteral("Status_PCMSO"), 0});
    v.append({QStringLiteral("Tipo_QtdeFunc"), 0});
    v.append({QStringLiteral("Tipo_Cliente"), 0});
    v.append({QStringLiteral("eSocial"), feSocialNovoMapa(Origem.gerEveSocial, Origem.eSocialCliente)});
    v.append({QStringLiteral("Renova_PPRA"), 0});
    v.append({QStringLiteral("Renova_LTCAT"), 0});
    v.append({QStringLiteral("Renova_PCMSO"), 0});
    v.append({QStringLiteral("Status"), 0});
    v.append({QStringLiteral("ID_Usu_Cad"), Origem.ID_Usu_Cad});
    return v;
}

QList<QPair<QString, QVariant>> fPadroesNovoAdicional()
{
    QList<QPair<QString, QVariant>> v{{QStringLiteral("Foto_Fachada"), 1}};
    // UpLoad_ 0 marks the document as used, which fControlesSlot requires before it offers the
    // upload or the print button.
    for (const QString& slot : fSlotsDocumentos())
        v.append({QStringLiteral("UpLoad_") + slot, 0});
    return v;
}

// The site decides the whole pair. A site whose contract is null gives 0 and does not fall back to
// the client's contract.
VigenciaMapa fVigenciaMapa(int iID_Local, const QVariant& vContratoLocal, const QVariant& vMapaLocal,
                           const QVariant& vContratoCliente, const QVariant& vMapaCliente)
{
    const bool local = iID_Local > 0;
    const QVariant& contrato = local ? vContratoLocal : vContratoCliente;
    const QVariant& mapa = local ? vMapaLocal : vMapaCliente;
    return {contrato.isNull() ? 0 : contrato.toInt(), mapa.isNull() ? 0 : mapa.toInt()};
}

QString fPerguntaUploadPCMSO()
{
    return QStringLiteral("O PCMSO já foi finalizado, porém, ainda não foi feito o Upload do Documento. Deseja "
                          "realmente sair sem efetuar o Upload?");
}

bool fPodeFechar(bool bAdicionalPendente, bool bCabecalhoPendente, bool bUploadPCMSOFaltando,
                 const std::function<bool(PerguntaFechamento)>& fResposta)
{
    // The answer is returned at once, so a Yes here also skips the header and upload questions.
    if (bAdicionalPendente)
        return fResposta(PerguntaFechamento::AdicionalPendente);
    // Only a No ends the sequence here; a Yes goes on, so a pending header and a missing copy can
    // ask two questions in a row.
    if (bCabecalhoPendente && !fResposta(PerguntaFechamento::CabecalhoPendente))
        return false;
    if (bUploadPCMSOFaltando)
        return fResposta(PerguntaFechamento::UploadPCMSO);
    return true;
}

bool fUploadPCMSOFaltando(int itpDocumentacao, int iStatus_PCMSO, int iUpLoad_PCMSOBase, bool bCopiaAnexada)
{
    return itpDocumentacao == 1 && iStatus_PCMSO == 2 && iUpLoad_PCMSOBase == 0 && !bCopiaAnexada;
}

QString fFiltroResponsaveis(bool bPCMSO, int iPPRA_Terceirizado)
{
    if (bPCMSO)
        return QStringLiteral("MedicosPCMSO");
    return iPPRA_Terceirizado == 0 ? QStringLiteral("PPRATerceirizado") : QStringLiteral("PPRAProprio");
}

QString fMsgResponsaveisNaoEncontrados(bool bPCMSO, int iPPRA_Terceirizado)
{
    if (bPCMSO)
        return QStringLiteral("Nenhum profissional encontrado. Os responsáveis pelo PCMSO são médicos que também são"
                              " usuários do sistema: cadastre o médico como usuário (Configurações - Usuários) e"
                              " pesquise novamente.");
    // An outsourced PPRA has no message of its own, so the caller must be ready for an empty
    // string.
    if (iPPRA_Terceirizado == 0)
        return QString();
    return QStringLiteral("Nenhum profissional encontrado. Os responsáveis por um PPRA elaborado pela própria empresa"
                          " são profissionais que também são usuários do sistema: cadastre o profissional como"
                          " usuário (Configurações - Usuários) ou marque \"Terceirizado\", e pesquise novamente.");
}

// Null has to be tested apart because it converts to 0 and would pass for a ticked mark. As
// written, null becomes 0 (ticked), 0 becomes 1 and 1 becomes 0.
int fAlternaMarca(const QVariant& vMarca)
{
    return !vMarca.isNull() && vMarca.toInt() == 0 ? 1 : 0;
}

// The test above 0 keeps a header holding 0 from matching a professional without an id.
bool fEsvaziaCabecalho(const QVariant& vCabecalho, int iID_Profissional)
{
    return !vCabecalho.isNull() && vCabecalho.toInt() == iID_Profissional && iID_Profissional > 0;
}

bool fSomenteConsulta(int iStatusPrograma)
{
    return iStatusPrograma == 2;
}

QString fMsgSomenteConsulta()
{
    return QStringLiteral("Não é possível efetuar esta operação. Somente consulta.");
}

// The code must come without its hyphen, since one is put after the first character whatever
// follows. " C3 " gives "C-3", while a single letter or an empty code is returned trimmed and
// otherwise unchanged.
QString fTextoCIPAGrupo(const QString& sCodigo)
{
    const QString c = sCodigo.trimmed();
    return c.size() > 1 ? c.left(1) + u'-' + c.mid(1) : c;
}

// --- The programme documents ----------------------------------------------------------------

const QList<SlotDocto>& fTabelaSlots()
{
    const QString qrc = QStringLiteral("QRCompositeReport1");
    const QString qr = QStringLiteral("QuickRep1");
    // The order of these names is the order of the values in the parameter string, which carries
    // no names. With company 1, client 20 and map 300, the base list gives "1;20;300;".
    const QStringList base{QStringLiteral("ID_Empresa"), QStringLiteral("ID_Cliente"), QStringLiteral("ID_MapRisco")};
    const QStringList cliente{QStringLiteral("ID_Cliente"), QStringLiteral("ID_MapRisco")};
    const QStringList mapa{QStringLiteral("ID_MapRisco")};
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // returned reference. The order of the rows is also the order in which fSlotsDoPrograma
    // returns a programme's slots.
    static const QList<SlotDocto> tabela = {
        {QStringLiteral("PPRABase"), 0, QStringLiteral("Documento Base"), QStringLiteral("rpt_ppra_base.bpl"),
         QStringLiteral("TQRFrm_PPRABase"), qrc, base, QStringLiteral("PPRA - Documento Base")},
        {QStringLiteral("PPRAAnexoI"), 0, QStringLiteral("Tabela I (Avaliação)"), QStringLiteral("rpt_ppra_annex1.bpl"),
         QStringLiteral("TQRFrm_PPRAAnexoI"), qrc, cliente,
         QStringLiteral("PPRA - Tabela I (Antecipação, Reconhecimento e Avaliação de Riscos)")},
        {QStringLiteral("PPRAAnexoII"), 0, QStringLiteral("Tabela II (Cronograma)"),
         QStringLiteral("rpt_ppra_annex2.bpl"), QStringLiteral("TQRFrm_PPRAAnexoII"), qr, mapa,
         QStringLiteral("PPRA - Tabela II (Cronograma Anual de Ações e Metas)")},
        {QStringLiteral("PPRAAnexoIII"), 0, QStringLiteral("Pontos de Avaliação"), QStringLiteral("rpt_ppra_annex3.bpl"),
         QStringLiteral("TQRFrm_PPRAAnexoIII"), qr, mapa, QStringLiteral("PPRA - Pontos de Avaliação")},
        {QStringLiteral("LTCATBase"), 1, QStringLiteral("Documento Base"), QStringLiteral("rpt_ltcat_base.bpl"),
         QStringLiteral("TQRFrm_LTCATBase"), qrc, base, QStringLiteral("LTCAT - Documento Base")},
        {QStringLiteral("LTCATAnexoI"), 1, QStringLiteral("Tabela (Avaliação)"), QStringLiteral("rpt_ltcat_annex.bpl"),
         QStringLiteral("TQRFrm_LTCATAnexo"), qrc, cliente, QStringLiteral("LTCAT - Tabela (Avaliação)")},
        {QStringLiteral("PCMSOBase"), 2, QStringLiteral("Documento Base"), QStringLiteral("rpt_pcmso_base.bpl"),
         QStringLiteral("TQRFrm_PCMSOBase"), qrc, base, QStringLiteral("PCMSO - Documento Base")},
        {QStringLiteral("PCMSOAnexoI"), 2, QStringLiteral("Tabela I Quad. de Exames"),
         QStringLiteral("rpt_pcmso_annex1.bpl"), QStringLiteral("TQRFrm_PCMSOAnexoI"), qr, cliente,
         QStringLiteral("PCMSO - Tabela I (Quadro de Exames)")},
        {QStringLiteral("PCMSOAnexoII"), 2, QStringLiteral("Tabela II (NR32)"), QStringLiteral("rpt_pcmso_annex2.bpl"),
         QStringLiteral("TQRFrm_PCMSOAnexoII"), qr, cliente, QStringLiteral("PCMSO - Tabela II (NR32)")},
        {QStringLiteral("PCMSOAnexoIII"), 2, QStringLiteral("Ações de Saúde"), QStringLiteral("rpt_pcmso_annex3.bpl"),
         QStringLiteral("TQRFrm_PCMSOAnexoIII"), qr, mapa, QStringLiteral("PCMSO - Ações de Saúde")},
    };
    return tabela;
}

// A programme outside 0 to 2 matches no row and gives an empty list; it is not clamped as in
// fNomePersonalizado.
QList<SlotDocto> fSlotsDoPrograma(int iPrograma)
{
    QList<SlotDocto> l;
    for (const SlotDocto& d : fTabelaSlots()) {
        if (d.iPrograma == iPrograma)
            l << d;
    }
    return l;
}

QString fParametrosSlot(const SlotDocto& Slot, const std::function<QVariant(const QString& sCampo)>& fCampo)
{
    QString s;
    for (const QString& campo : Slot.Parametros) {
        const QVariant v = fCampo(campo);
        // A null still writes its ";" so that later values keep their position: client 20 with a
        // null map gives "20;;".
        s += (v.isNull() ? QString() : v.toString()) + u';';
    }
    return s;
}

QString fDescricaoPersonalizado(int iPrograma)
{
    switch (iPrograma) {
    case 1:
        return QStringLiteral("LTCAT - Laudo Técnico das Condições Ambientais do Trabalho");
    case 2:
        return QStringLiteral("PCMSO - Programa de Controle Médico de Saúde Ocupacional");
    default:
        return QStringLiteral("PPRA - Programa de Prevenção de Riscos Ambientais");
    }
}

QString fNomePersonalizado(int iPrograma)
{
    static const char* const nomes[] = {"PPRA Personalizado", "LTCAT Personalizado", "PCMSO Personalizado"};
    // The clamp keeps the index inside the array: -1 gives the PPRA name and 7 the PCMSO one.
    // fDescricaoPersonalizado treats 7 as PPRA, so the two agree on high values only up to 2.
    return QString::fromLatin1(nomes[qBound(0, iPrograma, 2)]);
}

// PPRA and PCMSO share type 2, so the type alone cannot tell their copies apart;
// fTipoRegistroPrograma gives each its own number.
int fTipoDoctoPrograma(int iPrograma)
{
    return iPrograma == 1 ? 3 : 2;
}

int fTipoRegistroPrograma(int iPrograma)
{
    return qBound(0, iPrograma, 2) + 1;
}

int fRecursoDocumentos(int iPrograma)
{
    return 3 * (qBound(0, iPrograma, 2) + 1);
}

// The LTCAT looks only at its completion date and ignores the validity. The other two need both
// ends, and one message covers either being missing.
QString fFaltaDataUpload(int iPrograma, const QDate& dLevLTCAT, const QDate& dIni, const QDate& dFin)
{
    if (iPrograma == 1)
        return dLevLTCAT.isValid() ? QString()
                                   : QStringLiteral("É obrigatório o preenchimento da data de realização do LTCAT.");
    if (dIni.isValid() && dFin.isValid())
        return {};
    return iPrograma == 2 ? QStringLiteral("É obrigatório o preenchimento da vigência do PCMSO.")
                          : QStringLiteral("É obrigatório o preenchimento da vigência do PPRA.");
}

QPair<QDate, QDate> fDatasCopia(int iPrograma, const QDate& dLevLTCAT, const QDate& dIni, const QDate& dFin)
{
    // The invalid second date stands for no end, as the LTCAT has a completion date and no
    // validity period.
    if (iPrograma == 1)
        return {dLevLTCAT, QDate()};
    return {dIni, dFin};
}

QString fTituloDocumentos(int iStatus)
{
    return iStatus == 2 ? QStringLiteral("Visualizar") : QStringLiteral("Geração e Upload da Documentação");
}

// Of the states, only 1 opens the options. A finished PCMSO (2) gets them back while its signed
// copy is missing, which lets fControlesSlot offer the upload again.
bool fOpcoesDocumentos(int iStatus, bool bCopiaPCMSOFaltando)
{
    return (iStatus > 0 && iStatus < 2) || bCopiaPCMSOFaltando;
}

// In state 1 with options, UpLoad_ 0 turns on all three controls, and UpLoad_ 1 leaves only the
// box, so the choice can still be changed. In state 2 without options, UpLoad_ 0 leaves only the
// button.
ControlesSlotDocto fControlesSlot(int iStatus, bool bOpcoes, int iUpLoad)
{
    ControlesSlotDocto c;
    c.bCaixa = bOpcoes;
    c.bUpload = bOpcoes && iUpLoad == 0;
    c.bBotao = iStatus > 0 && iUpLoad == 0;
    return c;
}

bool fCargoHabilitado(bool bOpcoes, int itpLevFatRiscos)
{
    return bOpcoes && itpLevFatRiscos == 0;
}

OpcaoEquipamentos fOpcaoEquipamentos(bool bPontos, bool bEquipamentos, bool bOpcoes)
{
    // Comes before bOpcoes is looked at: with the points checked, the equipment option is marked
    // and locked even when the other options are open.
    if (bPontos)
        return {true, false};
    return {bEquipamentos, bOpcoes};
}

// The position of each option is its digit in fParametrosPersonalizado, so inserting or moving one
// shifts the meaning of the digits after it. The PPRA has eleven options, the LTCAT and the PCMSO
// six each.
QStringList fOpcoesPersonalizado(int iPrograma)
{
    switch (iPrograma) {
    case 1:
        return {QStringLiteral("Termo de Recebimento"), QStringLiteral("Identificação da Empresa"),
                QStringLiteral("Responsável pela Elaboração"), QStringLiteral("Ambiente de Trabalho"),
                QStringLiteral("Cargo"), QStringLiteral("Conclusão Geral do LTCAT")};
    case 2:
        return {QStringLiteral("NR-32 Item 32.2.3.1 (c)"), QStringLiteral("Ações de Saúde"),
                QStringLiteral("Termo de Recebimento"), QStringLiteral("Identificação da Empresa"),
                QStringLiteral("Responsável pela Elaboração"), QStringLiteral("Conclusão Geral do PCMSO")};
    default:
        return {QStringLiteral("Cronograma Anual de Ações e Metas"), QStringLiteral("Pontos de Avaliação"),
                QStringLiteral("Ficha de Entrega de EPI"), QStringLiteral("Ficha de Controle de Extintores"),
                QStringLiteral("Termo de Recebimento"), QStringLiteral("Identificação da Empresa"),
                QStringLiteral("Responsável pela Elaboração"), QStringLiteral("Ambiente de Trabalho"),
                QStringLiteral("Cargo"), QStringLiteral("Parecer Técnico Geral do PPRA"),
                QStringLiteral("Equipamentos Utilizados nas Avaliações")};
    }
}

// Company 1, map 20, client 300, area 4, a revision, tpLevFatRiscos 0 and the options checked,
// unchecked, checked give "1;20;300;4;1;0;010;". The map comes before the client here, unlike in
// the slots' parameter strings.
QString fParametrosPersonalizado(int iID_Empresa, int iID_MapRisco, int iID_Cliente, int iID_AreaAtuacao, bool bRevisao,
                                 int tpLevFatRiscos, const QList<bool>& Opcoes)
{
    QString opcoes;
    for (bool marcada : Opcoes)
        opcoes += marcada ? u'0' : u'1';
    return QStringLiteral("%1;%2;%3;%4;%5;%6;%7;")
        .arg(iID_Empresa)
        .arg(iID_MapRisco)
        .arg(iID_Cliente)
        .arg(iID_AreaAtuacao)
        .arg(bRevisao ? 1 : 0)
        .arg(tpLevFatRiscos == 1 ? 1 : 0)
        .arg(opcoes);
}

bool fAnexoSomenteConsulta(const LinhaAnexo& l, const EstadoMapaAnexos& m)
{
    // An addendum's copy is judged by the addendum alone, whatever the state of the map. With
    // Tipo_Registro 2 only StatusAd counts, since LinhaAnexo has no LTCAT state for an addendum.
    if (l.ID_RegFilho > 0)
        return l.StatusAd == 1 || (l.Tipo_Registro == 1 && l.Status_PPRAAd == 2)
            || (l.Tipo_Registro == 3 && l.Status_PCMSOAd == 2);
    if (l.Orig_Registro == 0)
        return false;
    // A map with Status 1 locks each programme copy. Otherwise only the copy's own programme
    // counts: with Status_LTCAT 2, a row of Tipo_Registro 2 is locked and one of type 1 stays open
    // unless Status_PPRA is 2 too.
    return m.Status == 1 || (l.Tipo_Registro == 1 && m.Status_PPRA == 2) || (l.Tipo_Registro == 2 && m.Status_LTCAT == 2)
        || (l.Tipo_Registro == 3 && m.Status_PCMSO == 2);
}

QString fColunaDaCopia(int iTipo_Docto, int iID_DoctoAnexo, const std::function<QVariant(const QString&)>& fLink)
{
    for (const QString& coluna : fColunasCopiaMapa(iTipo_Docto)) {
        const QVariant v = fLink(coluna);
        // A null link converts to 0, so without the null test an empty column would match a
        // document id of 0.
        if (!v.isNull() && v.toInt() == iID_DoctoAnexo)
            return coluna;
    }
    return {};
}

} // namespace vemo::riskmaps
