/*
 * Holds the fixed table of prints and the pure text rules around it, with no access to a form or
 * database. The table tells which button, package, form class and parameters belong together; the
 * other functions take one of its entries and derive the parameter string or the button that keeps
 * the package name. The name itself is read through a function the caller supplies, and the hint
 * it passes in carries the result from one print to the next.
 */
#include "UAtendImpressoesRegras.h"

namespace vemo::clinic {

namespace {

QString valor(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

} // namespace

const QList<ImpressaoAtendimento>& fImpressoesAtendimento()
{
    using P = ParametrosImpressao;
    // Order counts within a slot: fBotaoPacote takes the first entry, so the button with results
    // must stay ahead of its SR twin.
    static const QList<ImpressaoAtendimento> lista = {
        {QStringLiteral("BtnImpr_Prontuario"), QString(), QStringLiteral("TQRFrm_Prontuario"), P::TipoResultado, false,
         31, "ID_FrmProntuario"},
        {QStringLiteral("BtnImpr_ProntuarioSR"), QString(), QStringLiteral("TQRFrm_Prontuario"), P::TipoResultado, true,
         31, "ID_FrmProntuario"},
        {QStringLiteral("BtnImpr_ExFisico"), QStringLiteral("rpt_physical_exam.bpl"), QStringLiteral("TQRFrm_ExFisico"),
         P::TipoResultado, false},
        {QStringLiteral("BtnImpr_ExFisicoSR"), QStringLiteral("rpt_physical_exam.bpl"),
         QStringLiteral("TQRFrm_ExFisico"), P::TipoResultado, true},
        {QStringLiteral("BtnImpr_AnotaMedica"), QStringLiteral("rpt_medical_notes.bpl"), QStringLiteral("TQRFrm_AnotMed"),
         P::Atendimento, false},
        {QStringLiteral("BtnImpr_ASO"), QString(), QStringLiteral("TQRFrm_ASO"), P::Resultado, false, 37, "ID_FrmASO",
         true},
        {QStringLiteral("BtnImpr_ASOSR"), QString(), QStringLiteral("TQRFrm_ASO"), P::Resultado, true, 37, "ID_FrmASO",
         true},
        {QStringLiteral("BtnImpr_Receituario"), QStringLiteral("rpt_prescription.bpl"),
         QStringLiteral("TQRFrm_ReceitMed"), P::Atendimento, false},
    };
    return lista;
}

// For company 5, attendance 120 and exam type 2, a TipoResultado print without results gives
// "5;120;2;1;", a Resultado print with results "5;120;0;", and an Atendimento print "5;120;". A
// null value keeps its semicolon, so later fields don't shift.
QString fParametrosImpressao(const ImpressaoAtendimento& Impressao, const QVariant& vID_Empresa,
                             const QVariant& vID_Atendimento, const QVariant& vTipo_Exame)
{
    QString s = valor(vID_Empresa) + u';' + valor(vID_Atendimento) + u';';
    if (Impressao.Parametros == ParametrosImpressao::TipoResultado)
        s += valor(vTipo_Exame) + u';';
    if (Impressao.Parametros != ParametrosImpressao::Atendimento)
        s += Impressao.SemResultado ? QStringLiteral("1;") : QStringLiteral("0;");
    return s;
}

// Meant for configured prints: those with a fixed package share Slot 0 and would get the first
// such button.
QString fBotaoPacote(const ImpressaoAtendimento& Impressao)
{
    for (const ImpressaoAtendimento& i : fImpressoesAtendimento())
        if (i.Slot == Impressao.Slot)
            return i.Botao;
    return Impressao.Botao;
}

QString fSQLPacoteConfigurado()
{
    return QStringLiteral("SELECT Nome_Pack FROM Pack_Cfg WHERE ID_Pack = :ID_Pack AND ID_Form = :ID_Form");
}

QString fPacoteConfigurado(QString& sHint, const std::function<QString()>& fLeNome)
{
    if (!sHint.isEmpty())
        return sHint;
    const QString nome = fLeNome();
    // A blank name still returns ".bpl", but leaves sHint empty so that fLeNome runs again next
    // time.
    if (!nome.trimmed().isEmpty())
        sHint = fArquivoPacote(nome);
    return fArquivoPacote(nome);
}

QString fArquivoPacote(const QString& sNome_Pack)
{
    return sNome_Pack.trimmed() + QStringLiteral(".bpl");
}

} // namespace vemo::clinic
