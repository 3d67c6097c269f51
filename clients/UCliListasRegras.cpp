#include "UCliListasRegras.h"

#include "core/rules/UTextos.h"

namespace vemo::clients {

namespace {

int inteiro(const QVariant& v)
{
    return v.isNull() ? 0 : v.toInt();
}

} // namespace

bool feSocialAtivo(const QVariant& vInstalacao, const QVariant& vCliente)
{
    return vInstalacao.toString().trimmed() == QStringLiteral("0") && vCliente.toString().trimmed() == QStringLiteral("0");
}

ObrigatoriosLotacao fObrigatoriosLotacao(int iTipo, int iLocalAmb, bool beSocial, bool bNovo)
{
    ObrigatoriosLotacao o;
    if (iTipo == 2) {
        o.codAmb = beSocial;
        o.S1060 = beSocial;
        o.estabelecimento = true;
        o.codLotacao = iLocalAmb == 2;
    } else {
        o.nroDocto = bNovo;
    }
    return o;
}

QString fChaveNome(const QString& sTexto)
{
    QString s = fRemoveAcentos(sTexto).toUpper();
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

bool fVerificaAlterado(const QString& sLembrado, const QString& sDigitado)
{
    return !sDigitado.trimmed().isEmpty() && fChaveNome(sDigitado) != fChaveNome(sLembrado);
}

bool fContratoDestacado(const QVariant& vID_Local, const QVariant& vID_Contrato, const QVariant& vID_ContratoSub,
                        const QVariant& vContratoCliente)
{
    const int contrato = inteiro(vID_Contrato);
    if (inteiro(vID_Local) > 0 && contrato == inteiro(vID_ContratoSub))
        return true;
    return !vContratoCliente.isNull() && contrato == inteiro(vContratoCliente);
}

QColor fCorContrato()
{
    return QColor(0xF2, 0x92, 0x00);
}

QString fRecusaNovoMapa(int iStatus_PPRA, int iStatus_LTCAT, int iStatus_PCMSO)
{
    const QString inicio = QStringLiteral("Não é possível incluir um novo mapeamento de riscos. ");
    if (iStatus_PPRA == 0)
        return inicio + QStringLiteral("Existe um mapeamento em aberto.");
    if (iStatus_PPRA == 1)
        return inicio + QStringLiteral("Existe um PPRA em andamento.");
    if (iStatus_LTCAT == 1)
        return inicio + QStringLiteral("Existe um LTCAT em andamento.");
    if (iStatus_PCMSO == 1)
        return inicio + QStringLiteral("Existe um PCMSO em andamento.");
    return {};
}

} // namespace vemo::clients
