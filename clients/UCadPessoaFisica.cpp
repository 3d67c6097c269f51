#include "UCadPessoaFisica.h"

#include "UPessoaFisicaRegras.h"

#include "core/UControlesPessoa.h"
#include "platform/ui/DBLookupComboBox.h"
#include "core/UDM1.h"
#include "core/UFuncoesForm.h"
#include "core/UServerClasses.h"

#include "platform/data/ClientDataSet.h"
#include "platform/remote/RemoteProviderConnection.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"

#include <QLabel>

namespace vemo {

namespace {

// Another person holds the number as its principal document.
bool fOutroPrincipal(const QString& sCPF, int iID_Pessoa)
{
    const DataPacket p = TDMUsuariosClient(DM1->SQLConn).fPesq_UsuarioCPF(sCPF).decode();
    const int id = p.fieldIndex(QStringLiteral("ID_Pessoa"));
    for (const auto& linha : p.rows) {
        if (linha.value(id).toInt() != iID_Pessoa)
            return true;
    }
    return false;
}

} // namespace

TFrmCadPessoaFisica::TFrmCadPessoaFisica(qint16 iModulo, const char* sPapel,
                                         remote::RemoteProviderConnection* Conexao, QWidget* parent)
    : TFrmCadastro(iModulo, parent), m_papel(sPapel), m_conexao(Conexao)
{
    Controles = new clients::ControlesPessoa(this);
    CdsPess_Fisica = fSatelite("CdsPess_Fisica", "DpsPess_Fisica");
    CdsPess_Obs = fSatelite("CdsPess_Obs", "DspPess_Obs");
    DsPess_Fisica = new DataSource(CdsPess_Fisica, this);
    DsPess_Obs = new DataSource(CdsPess_Obs, this);
    AdicionaDetalhe(CdsPess_Fisica, QStringLiteral("ID_Pessoa"));
    AdicionaDetalhe(CdsPess_Obs, QStringLiteral("ID_Pessoa"));
}

ClientDataSet* TFrmCadPessoaFisica::fSatelite(const char* sNome, const char* sProvedor)
{
    auto* cds = new ClientDataSet(this);
    cds->setObjectName(QString::fromLatin1(sNome));
    cds->SetProviderName(QString::fromLatin1(sProvedor));
    cds->SetRemoteServer(m_conexao);
    // A row added while editing belongs to the person shown.
    cds->AfterInsert = [this](ClientDataSet& d) {
        if (IDPessoa() > 0 && !d.params().isEmpty())
            d.FieldByName(d.params()[0].name)->SetAsInteger(IDPessoa());
    };
    return cds;
}

int TFrmCadPessoaFisica::IDPessoa() const
{
    const Field* id = Cadastro()->FieldByName(QStringLiteral("ID_Pessoa"));
    return id->IsNull() ? -1 : id->AsInteger();
}

int TFrmCadPessoaFisica::Marcador() const
{
    return Cadastro()->FieldByName(QString::fromLatin1(m_papel))->Tag();
}

void TFrmCadPessoaFisica::pAbreSatelite(ClientDataSet* Cds, void (*pPadroes)(ClientDataSet*))
{
    Cds->Close();
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    Cds->params()[0].value = IDPessoa() < 1 ? -1 : IDPessoa();
    Cds->Open();
    if (pPadroes && Cadastro()->IsEditing() && Cds->IsEmpty()) {
        Cds->Append();
        pPadroes(Cds);
    }
}

void TFrmCadPessoaFisica::pCriaIdentificacao(PaginaCadastro& Pagina, int iLinha, const QString& sRotuloNIT)
{
    DBEdNome = Pagina.campo<DBEdit>("LbNome", QStringLiteral("Nome Completo"), "DBEdNome", DsPadrao, "Nome", iLinha,
                                    1, 3);
    DBEdFantasia = Pagina.campo<DBEdit>("LbFantasia", QStringLiteral("Como Gostaria de ser Chamado"), "DBEdFantasia",
                                        DsPadrao, "Fantasia", iLinha + 1, 0, 2);
    DBEdNro_Docto = Pagina.campo<DBEdit>("LbNro_Docto", QStringLiteral("Número do CPF"), "DBEdNro_Docto", DsPadrao,
                                         "Nro_Docto", iLinha + 1, 2);
    LbCPFObrigatorio = Pagina.rotulo("LbCPFObrigatorio", QStringLiteral("*"), iLinha + 1, 3);
    LbCPFObrigatorio->setAlignment(Qt::AlignLeft);
    DBEdIE_RG = Pagina.campo<DBEdit>("LbIE_RG", QStringLiteral("Número do RG"), "DBEdIE_RG", DsPadrao, "IE_RG",
                                     iLinha + 2, 0);
    DBEdCCM_NIT = Pagina.campo<DBEdit>("LbCCM_NIT", sRotuloNIT, "DBEdCCM_NIT", DsPadrao, "CCM_NIT", iLinha + 2, 1);
}

void TFrmCadPessoaFisica::pCriaContato(PaginaCadastro& Pagina, int iLinha)
{
    DBEdFone1 = Pagina.campo<DBEdit>("LbFone1", QStringLiteral("Telefone"), "DBEdFone1", DsPadrao, "Fone1", iLinha, 0);
    DBEdFone2 = Pagina.campo<DBEdit>("LbFone2", QStringLiteral("Celular"), "DBEdFone2", DsPadrao, "Fone2", iLinha, 1);
    DBEdEmail = Pagina.campo<DBEdit>("LbEmail", QStringLiteral("E-mail"), "DBEdEmail", DsPadrao, "Email", iLinha, 2);
    LbEnviar = Pagina.link("LbEnviar", QStringLiteral("Enviar"), iLinha, 3);
    DBEdSite = Pagina.campo<DBEdit>("LbSite", QStringLiteral("Web Site"), "DBEdSite", DsPadrao, "Site", iLinha + 1, 2);
    LbAbrir = Pagina.link("LbAbrir", QStringLiteral("Abrir"), iLinha + 1, 3);
    Controles->pLigaFones({DBEdFone1, DBEdFone2});
    Controles->pLigaEmail(DBEdEmail, LbEnviar);
    Controles->pLigaSite(DBEdSite, LbAbrir);
}

void TFrmCadPessoaFisica::pCriaEndereco(PaginaCadastro& Pagina, int iLinha)
{
    DBEdCep = Pagina.campo<DBEdit>("LbCep", QStringLiteral("CEP"), "DBEdCep", DsPadrao, "Cep", iLinha, 0);
    CmbTipo_End = Pagina.campo<DBLookupComboBox>("LbTipo_End", QStringLiteral("Tipo"), "CmbTipo_End", DsPadrao,
                                                 "Tipo_End", iLinha, 1);
    pListaTipoLogradouro(CmbTipo_End);
    DBEdEndereco = Pagina.campo<DBEdit>("LbEndereco", QStringLiteral("Endereço"), "DBEdEndereco", DsPadrao,
                                        "Endereco", iLinha, 2);
    DBEdEnd_Nro = Pagina.campo<DBEdit>("LbEnd_Nro", QStringLiteral("Nº"), "DBEdEnd_Nro", DsPadrao, "End_Nro", iLinha,
                                       3);
    DBEdComplemento = Pagina.campo<DBEdit>("LbComplemento", QStringLiteral("Complemento"), "DBEdComplemento",
                                           DsPadrao, "Complemento", iLinha + 1, 0);
    DBEdBairro = Pagina.campo<DBEdit>("LbBairro", QStringLiteral("Bairro"), "DBEdBairro", DsPadrao, "Bairro",
                                      iLinha + 1, 1);
    DBEdCod_Municipio = Pagina.campo<DBEdit>("LbCod_Municipio", QStringLiteral("Município"), "DBEdCod_Municipio",
                                             DsPadrao, "Cod_Municipio", iLinha + 1, 2);
    LbNome_Municipio = Pagina.controle<QLabel>("LbNome_Municipio", iLinha + 2, 2);
    CmbUF = Pagina.campo<DBLookupComboBox>("LbUF", QStringLiteral("UF"), "CmbUF", DsPadrao, "UF", iLinha + 1, 3);
    pListaUF(CmbUF);

    clients::ControlesEndereco e;
    e.Cep = DBEdCep;
    e.Tipo_End = CmbTipo_End;
    e.Endereco = DBEdEndereco;
    e.Bairro = DBEdBairro;
    e.Cod_Municipio = DBEdCod_Municipio;
    e.UF = CmbUF;
    e.Nome_Municipio = LbNome_Municipio;
    Controles->pLigaCep(e);
    LbPesqMunicipio = Pagina.controle<QLabel>("LbPesqMunicipio", iLinha + 2, 3);
    m_municipio = fCodigoMunicipio(DBEdCod_Municipio, LbNome_Municipio, LbPesqMunicipio, CmbUF);
    pLigaCodigo(m_municipio);
}

void TFrmCadPessoaFisica::pNovoRegistro()
{
    ClientDataSet* ds = Cadastro();
    m_modo = Marcador() != 0 ? 2 : 0;
    if (m_modo == 0) {
        for (const QString& papel : clients::fColunasPapel())
            ds->FieldByName(papel)->SetAsInteger(0);
    } else {
        // A person who already exists keeps who created it and its status.
        for (const char* campo : {"Status", "ID_Usu_Cad"}) {
            Field* f = ds->FieldByName(QString::fromLatin1(campo));
            f->SetValue(f->OldValue());
        }
    }
    ds->FieldByName(QString::fromLatin1(m_papel))->SetAsInteger(1);
}

void TFrmCadPessoaFisica::pRegistroMostrado()
{
    ClientDataSet* ds = Cadastro();
    if (!ds->IsEditing())
        m_modo = 1;
    pAbreSatelite(CdsPess_Fisica, clients::pPadroesPess_Fisica);
    pAbreSatelite(CdsPess_Obs, nullptr);
    pAbreDetalhes();
    // A person found by the pre-check is saved as the row it is.
    if (m_modo == 2)
        SetTag(this, 1);

    ds->FieldByName(QStringLiteral("Nro_Docto"))->SetEditMask(QStringLiteral("999.999.999-99;0; "));
    ds->FieldByName(QStringLiteral("CCM_NIT"))->SetEditMask(QStringLiteral("999.99999.99-9;0; "));
    ds->FieldByName(QStringLiteral("Cep"))->SetEditMask(QStringLiteral("99999-999;0; "));
    Controles->pMascaraFones();
    pMostraCodigo(m_municipio);
    m_cpfMostrado = ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
    pHabCPF();
    // A postal code brought by the pre-check fills the new person's address.
    const QString cep = ds->FieldByName(QStringLiteral("Cep"))->AsString();
    Controles->pLembraCep(cep);
    if (m_modo == 0 && !cep.isEmpty())
        Controles->pPreencheEndereco(cep);
}

void TFrmCadPessoaFisica::pHabCPF()
{
    pHabDBEditLabel(DBEdNro_Docto, LbCPFObrigatorio,
                    qint16(Cadastro()->FieldByName(QStringLiteral("NroDocto_Obrig"))->AsInteger()), true);
}

void TFrmCadPessoaFisica::pValidaRegistro()
{
    ClientDataSet* ds = Cadastro();
    const int id = IDPessoa();
    const clients::DecisaoCPF d = clients::fDecisaoCPF(
        ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString(), m_cpfMostrado,
        ds->FieldByName(QStringLiteral("NroDocto_Obrig"))->AsInteger(),
        [id](const QString& cpf) { return fOutroPrincipal(cpf, id); });
    if (!d.recusa.isEmpty()) {
        DBEdNro_Docto->setFocus();
        MsgBoxAbort(d.recusa);
    }
    ds->FieldByName(QStringLiteral("NroDocto_Obrig"))->SetAsInteger(d.nroDoctoObrig);
}

void TFrmCadPessoaFisica::pRegistroSalvo()
{
    ClientDataSet* ds = Cadastro();
    m_modo = 1;
    ds->FieldByName(QString::fromLatin1(m_papel))->SetTag(IDPessoa());
    m_cpfMostrado = ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
    pHabCPF();
}

void TFrmCadPessoaFisica::FormClose()
{
    Controles->pLimpaMascaraFones();
    TFrmCadastro::FormClose();
}

} // namespace vemo

#include "moc_UCadPessoaFisica.cpp"
