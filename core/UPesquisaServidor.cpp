#include "UPesquisaServidor.h"

#include "UDM1.h"
#include "UModulos.h"
#include "UServerClasses.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/ProviderConnection.h"

namespace vemo {

namespace {

// TServerMethods with its search method.
class TPesquisaClient : public TServerMethodsClient {
public:
    using TServerMethodsClient::TServerMethodsClient;
    bool fSetPesquisa(qint16 iModulo, const QString& sCampo, qint16 iTipoPesquisa, const QString& sFiltro,
                      qint64 iValorFiltro)
    {
        return call<bool>("fSetPesquisa", iModulo, sCampo, iTipoPesquisa, sFiltro, iValorFiltro);
    }
};

const QString kPesqValor = QStringLiteral("Pesq_Valor");
constexpr int kPesquisaExata = 2; // "Exata"
const QString kPesqLinhas = QStringLiteral("Pesq_Linhas");
// What the dataset read: the rows asked for and whether more exist.
const char* const kLinhasLidas = "vemoLinhasPesquisa";
const char* const kMaisLinhas = "vemoMaisLinhas";

} // namespace

bool fSetPesquisaConexao(remote::RemoteConnection* Conexao, qint16 iModulo, const QString& sCampo, int iTipoPesquisa,
                         const FiltroPesquisa& Filtro)
{
    TPesquisaClient proxy(Conexao);
    return proxy.fSetPesquisa(iModulo, sCampo, qint16(iTipoPesquisa), Filtro.nome, Filtro.valor);
}

bool fSetPesquisaModulo(qint16 iModulo, const QString& sCampo, int iTipoPesquisa, const FiltroPesquisa& Filtro)
{
    // The products' rows carry the sale value of the price table in the Tag
    // of CdsEmpConn and the logged company's cost: the server learns both
    // from the module's SetSQL call, whose statement the search then replaces.
    const Modulo* m = fModulo(iModulo);
    const DataModuleServidor* d = m && m->dm ? fDataModuleServidor(m->dm) : nullptr;
    if (DM1 && d && d->forma == FormaSetSQL::Produtos && DM1->CdsEmpConn->Active())
        DM1->pSetSQL(m->dm, m->numero, QString());
    return fSetPesquisaConexao(DM1 ? DM1->SQLConn : nullptr, iModulo, sCampo, iTipoPesquisa, Filtro);
}

bool fAbreCodigoPesquisa(ClientDataSet* Cds, qint16 iModulo, const QString& sCampo, const FiltroPesquisa& Filtro,
                         const QString& sCodigo)
{
    Cds->Close();
    bool numero = false;
    sCodigo.toLongLong(&numero);
    if (!numero)
        return false;
    fSetPesquisaModulo(iModulo, sCampo, kPesquisaExata, Filtro);
    Cds->FetchParams();
    if (Param* valor = Cds->params().FindParam(kPesqValor))
        valor->value = sCodigo;
    fAbrePaginas(Cds, 1);
    return Cds->Active() && !Cds->IsEmpty();
}

bool fPesquisaServidor(const ClientDataSet* Cds)
{
    return Cds->params().FindParam(kPesqValor) && Cds->params().FindParam(kPesqLinhas);
}

bool fAbrePaginas(ClientDataSet* Cds, int iLinhas)
{
    Cds->setProperty(kMaisLinhas, false);
    Param* linhas = Cds->params().FindParam(kPesqLinhas);
    if (!linhas || !Cds->RemoteServer()) {
        Cds->Close();
        Cds->Open();
        return false;
    }
    linhas->value = iLinhas + 1;
    DataPacket pacote = Cds->RemoteServer()->GetData(Cds->ProviderName(), Cds->CommandText(), Cds->params());
    // A later refresh reads what is shown.
    linhas->value = iLinhas;
    const bool mais = pacote.rows.size() > size_t(iLinhas);
    if (mais)
        pacote.rows.resize(size_t(iLinhas));
    Cds->SetData(std::move(pacote));
    Cds->setProperty(kLinhasLidas, iLinhas);
    Cds->setProperty(kMaisLinhas, mais);
    return mais;
}

bool fHaMaisLinhas(const ClientDataSet* Cds)
{
    return Cds && Cds->Active() && Cds->property(kMaisLinhas).toBool()
           && Cds->RecordCount() == Cds->property(kLinhasLidas).toInt();
}

bool fProximaPagina(ClientDataSet* Cds)
{
    if (!fHaMaisLinhas(Cds))
        return false;
    const int linha = Cds->RecNo();
    fAbrePaginas(Cds, Cds->property(kLinhasLidas).toInt() + kLinhasPagina);
    if (linha > 0 && linha <= Cds->RecordCount())
        Cds->SetRecNo(linha);
    return true;
}

} // namespace vemo
