#include "UProspectsRegras.h"

#include "clients/UPessoaRegras.h"

#include "core/rules/UDocumentos.h"

#include "platform/data/ClientDataSet.h"

namespace vemo {

QString fNomeTipoDocumento(int iTipo_Pessoa)
{
    switch (iTipo_Pessoa) {
    case 0:
        return QStringLiteral("CPF");
    case 2:
        return QStringLiteral("CAEPF");
    default:
        return QStringLiteral("CNPJ");
    }
}

RecusaDocumento fValidaDocumentoProspect(const QString& sNro_Docto, const QString& sUltimoValidado, int iTipo_Pessoa,
                                         const std::function<QString(const QString&)>& fDono,
                                         const std::function<bool()>& fContatoSemDocto)
{
    const QString nro = sNro_Docto.trimmed();
    if (nro.isEmpty() || nro == sUltimoValidado.trimmed())
        return {};
    if (iTipo_Pessoa == 0 && !fCPFValido(nro))
        return {QStringLiteral("Número do CPF inválido!")};
    if (iTipo_Pessoa == 1 && !fCNPJValido(nro))
        return {QStringLiteral("Número do CNPJ inválido!")};
    const QString dono = fDono ? fDono(nro) : QString();
    if (!dono.isEmpty())
        return {fNomeTipoDocumento(iTipo_Pessoa) + QStringLiteral(" já está cadastrado para ") + dono};
    if (fContatoSemDocto && fContatoSemDocto())
        return {QStringLiteral("Obrigatório o preenchemento do CPF do(s) contato(s)."), true};
    return {};
}

bool fComercialSomenteLeitura(int iID_Vendedor, const QString& sVendedorUsuario, int iID_Usuario, int iID_GerenteCml)
{
    return iID_Vendedor > 0 && sVendedorUsuario.trimmed() == QLatin1String("0") && iID_Usuario != iID_Vendedor
        && iID_Usuario != iID_GerenteCml;
}

void pPadroesCli_AdProspect(ClientDataSet* Cds)
{
    clients::pPadroesCli_Ad(Cds);
    Cds->FieldByName(QStringLiteral("Venc_DiasUteis"))->SetAsInteger(0);
}

} // namespace vemo
