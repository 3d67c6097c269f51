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
    static const QList<ImpressaoAtendimento> lista = {
        {QStringLiteral("BtnImpr_Prontuario"), QString(), QStringLiteral("TQRFrm_Prontuario"), true, false},
        {QStringLiteral("BtnImpr_ProntuarioSR"), QString(), QStringLiteral("TQRFrm_Prontuario"), true, true},
        {QStringLiteral("BtnImpr_ExFisico"), QStringLiteral("rpt_physical_exam.bpl"), QStringLiteral("TQRFrm_ExFisico"),
         true, false},
        {QStringLiteral("BtnImpr_ExFisicoSR"), QStringLiteral("rpt_physical_exam.bpl"),
         QStringLiteral("TQRFrm_ExFisico"), true, true},
        {QStringLiteral("BtnImpr_AnotaMedica"), QStringLiteral("rpt_medical_notes.bpl"), QStringLiteral("TQRFrm_AnotMed"),
         false, false},
        {QStringLiteral("BtnImpr_Receituario"), QStringLiteral("rpt_prescription.bpl"),
         QStringLiteral("TQRFrm_ReceitMed"), false, false},
    };
    return lista;
}

QString fParametrosImpressao(const ImpressaoAtendimento& Impressao, const QVariant& vID_Empresa,
                             const QVariant& vID_Atendimento, const QVariant& vTipo_Exame)
{
    QString s = valor(vID_Empresa) + u';' + valor(vID_Atendimento) + u';';
    if (Impressao.Ficha)
        s += valor(vTipo_Exame) + (Impressao.SemResultado ? QStringLiteral(";1;") : QStringLiteral(";0;"));
    return s;
}

QString fSQLPacoteProntuario(int iID_Form)
{
    return QStringLiteral("SELECT Nome_Pack FROM Pack_Cfg WHERE ID_Pack = 31 AND ID_Form = %1").arg(iID_Form);
}

QString fArquivoPacote(const QString& sNome_Pack)
{
    return sNome_Pack.trimmed() + QStringLiteral(".bpl");
}

} // namespace vemo::clinic
