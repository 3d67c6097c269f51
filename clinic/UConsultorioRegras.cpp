#include "UConsultorioRegras.h"

#include "platform/data/Format.h"

namespace vemo::clinic {

QString fFiltroStatus(AtendimentoFila eAtendimento, int iStatus)
{
    if (eAtendimento == AtendimentoFila::Audiometria) {
        switch (iStatus) {
        case 1:
            return QStringLiteral("Resultado = 0");
        case 2:
            return QStringLiteral("Resultado > 1");
        default:
            return QString();
        }
    }
    switch (iStatus) {
    case 1:
        return QStringLiteral("Tipo_Exame < 8 AND RExMedico = 0");
    case 2:
        return QStringLiteral("Tipo_Exame < 8 AND RExMedico > 1");
    default:
        return QStringLiteral("Tipo_Exame < 8");
    }
}

QString fPalavraOrdem(int iOrdem)
{
    return iOrdem == 1 ? QStringLiteral("Senha") : QStringLiteral("Hora");
}

QString fIndiceOrdem(int iOrdem)
{
    return iOrdem == 1 ? QStringLiteral("Cod_Senha") : QStringLiteral("Dta_IniAtend");
}

MarcaStatus fMarcaStatus(const QVariant& vValor)
{
    if (vValor.isNull() || !vValor.isValid())
        return MarcaStatus::Nenhuma;
    return vValor.toInt() == 0 ? MarcaStatus::EmAberto : MarcaStatus::Liberado;
}

QString fComCodigo(const QString& sDescricao, const QString& sCodigo)
{
    return sDescricao + QStringLiteral(" (") + sCodigo + u')';
}

QString fEstabelecimento(const QVariant& vID_Local, const QString& sNome_Estab, const QString& sCod_Estab,
                         const QString& sNome_Cliente)
{
    if (vID_Local.toInt() != 0)
        return fComCodigo(sNome_Estab, sCod_Estab);
    return fComCodigo(sNome_Cliente, QStringLiteral("0"));
}

CabecalhoConsultorio fCabecalhoConsultorio(const QVariant& vMedico, const QVariant& vFonoaudiologo, const QString& sNome)
{
    const auto sim = [](const QVariant& v) { return !v.isNull() && v.isValid() && v.toString() == QLatin1String("0"); };
    CabecalhoConsultorio c;
    if (sim(vMedico)) {
        c.sTitulo = QStringLiteral("Consultório - Dr(a). ") + sNome;
    } else if (sim(vFonoaudiologo)) {
        c.sTitulo = QStringLiteral("Consultório - Dr(a). ") + sNome;
        c.bSomenteAudiometria = true;
    } else {
        c.sTitulo = QStringLiteral("Consultório - ") + sNome;
        c.bNenhum = true;
    }
    return c;
}

bool fDiaPermitido(const QDate& dDia, const QDate& dHoje)
{
    return dDia.isValid() && dDia <= dHoje;
}

QString fTextoAtender(const QDate& dDia, const QDate& dHoje)
{
    return dDia < dHoje ? QStringLiteral("Consultar Resultado") : QStringLiteral("Atender Paciente");
}

QString fTituloGrade(const QDate& dDia)
{
    return QStringLiteral("Grade de Atendimento - ") + formatDateTime(QStringLiteral("dddddd"), dDia);
}

QString fTipoDoctoProntuario(int iTipo_Docto)
{
    static const char* const tipos[] = {"Ficha Clínica", "Exame Físico", "Proced. Diagnóstico", "Guia Encaminhamento",
                                        "Anotações", "Receituário Pontual", "ASO", "Laudo", "Atestado / Afastamento",
                                        "Outros"};
    if (iTipo_Docto < 1 || iTipo_Docto > 10)
        return QString();
    return QString::fromUtf8(tipos[iTipo_Docto - 1]);
}

int fContextoFuncionario(const QVariant& vAtendimento)
{
    return vAtendimento.toInt() == 2 ? 3 : 1;
}

QString fPastaFuncionario(int iID_Funcionario)
{
    return QStringLiteral("Funcionarios\\ID_Func") + QString::number(iID_Funcionario);
}

QString fPastaProntuarioFuncionario(int iID_Funcionario)
{
    return fPastaFuncionario(iID_Funcionario) + QStringLiteral("\\Prontuario_Anexo");
}

} // namespace vemo::clinic
