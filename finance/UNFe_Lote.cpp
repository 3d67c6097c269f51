#include "UNFe_Lote.h"

#include "packages/support/UDM_Packs.h"
#include "packages/support/UFuncoes_Packs.h"
#include "packages/support/UServerClasses_Packs.h"
#include "packages/support/VOSystem.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Format.h"
#include "platform/data/MensagemServidor.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

using namespace finance;
using namespace packs;

namespace {

// The server's own words for a refusal (it names the invoice or RPS at
// fault), after the tool's line that the operation stopped.
QString comMotivo(const QString& sMensagem, const std::exception& e)
{
    const auto* erro = dynamic_cast<const Exception*>(&e);
    const QString motivo = fTextoDoErro(erro ? erro->message() : QString::fromUtf8(e.what()));
    return motivo.trimmed().isEmpty() ? sMensagem : sMensagem + QStringLiteral("\n\n") + motivo;
}

QString moeda(Currency v)
{
    return QStringLiteral("R$ ") + formatFloat(QStringLiteral("#,##0.00"), v.rounded(2));
}

QString pastaEnvio()
{
    return QDir(gsAppPath).filePath(QStringLiteral("RPS/ENVIO"));
}

QString pastaRetorno()
{
    return QDir(gsAppPath).filePath(QStringLiteral("RPS/RETORNO"));
}

QLabel* link(QWidget* pai, const char* nome, const QString& texto)
{
    QLabel* l = MakeLabel(pai, nome, QStringLiteral("<a href=\"#\">%1</a>").arg(texto));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return l;
}

QString txt(const ClientDataSet* c, const char* f)
{
    const Field* x = c->FindField(QString::fromLatin1(f));
    return x && !x->IsNull() ? x->AsString() : QString();
}

int num(const ClientDataSet* c, const char* f, int padrao = 0)
{
    const Field* x = c->FindField(QString::fromLatin1(f));
    return x && !x->IsNull() ? x->AsInteger() : padrao;
}

Currency vlr(const ClientDataSet* c, const char* f)
{
    const Field* x = c->FindField(QString::fromLatin1(f));
    return x && !x->IsNull() ? x->AsCurrency() : Currency();
}

double pct(const ClientDataSet* c, const char* f)
{
    const Field* x = c->FindField(QString::fromLatin1(f));
    return x && !x->IsNull() ? x->AsFloat() : 0;
}

void titulos(ClientDataSet* c, DBGrid* g, std::initializer_list<std::pair<const char*, const char*>> colunas)
{
    QStringList campos, nomes;
    for (const auto& [campo, titulo] : colunas) {
        if (Field* f = c->FindField(QString::fromLatin1(campo))) {
            campos << f->FieldName();
            nomes << QString::fromUtf8(titulo);
            if (f->FieldName().startsWith(QStringLiteral("Vlr_"), Qt::CaseInsensitive))
                f->SetDisplayFormat(QStringLiteral("#,##0.00"));
        }
    }
    g->SetColumns(campos, nomes);
}

// The invoices not sent yet, with their service code and client (a client
// of the register: one with its client data).
const QString kSQLRPS = QStringLiteral(
    "SELECT NF.ID_Pedido, NF.ID_NF, NF.Cod_NF, NF.Vlr_ISS, NF.Vlr_IR, NF.Vlr_INSS, NF.Vlr_TxAdm, NF.Vlr_PIS,"
    " NF.Vlr_Cofins, NF.Vlr_CSLL, NF.Vlr_Total, NF.Vlr_Liquido, NF.Tributacao, NF.Deducao_ISS, NF.Deducao_IR,"
    " NF.Deducao_INSS, NF.Deducao_PCC, NF.Status, NF.Dta_Cad, NF.Hora_Cad, CAST(LEFT(NO.Obs, 2000) AS varchar(2000)) AS Obs,"
    " CS.ExcFiscal_ISS, CS.ExcFiscal_INSS, CS.ExcFiscal_IR, CS.ExcFiscal_PCC, CS.Cod_Servico, CS.Pct_Aliquota AS PCT_ISS,"
    " CS.Exibe_Impostos, CS.Tipo_ExibeItens, CS.Descricao_Simpl, CS.TF_Codigo, CS.TF_PctFederal, CS.TF_PctImportado,"
    " CS.TF_PctEstadual, CS.TF_PctMunicipal, CS.TF_Chave, CS.TF_Fonte,"
    " C.ID_Pessoa AS ID_Cliente, C.Nome AS Nome_Cliente, C.Fantasia, C.Tipo_Pessoa, C.Nro_Docto, C.IE_RG, C.CCM_NIT,"
    " C.Tipo_End, C.Endereco, C.Bairro, C.End_Nro, C.Complemento, C.Cep, C.UF, C.Cod_Municipio, C.Email,"
    " M.Nome AS Municipio, C.Fone1, C.Fone2, PJ.Tipo_Sociedade, PJ.Enquadramento"
    " FROM NF"
    " INNER JOIN Pedidos PED ON PED.ID_Empresa = NF.ID_Empresa AND PED.ID_Pedido = NF.ID_Pedido"
    " INNER JOIN Tab_CodServico CS ON CS.ID_TabCodServico = NF.ID_TabCodServico AND CS.ID_Empresa = NF.ID_Empresa"
    " INNER JOIN Pessoas C ON C.ID_Pessoa = PED.ID_Cliente"
    " INNER JOIN Cli_AD CA ON CA.ID_Cliente = C.ID_Pessoa"
    " LEFT JOIN Pess_Juridica PJ ON PJ.ID_Pessoa = C.ID_Pessoa"
    " LEFT JOIN Municipios M ON M.Cod_Municipio = C.Cod_Municipio"
    " LEFT JOIN NF_Obs NO ON NO.ID_Empresa = NF.ID_Empresa AND NO.ID_Pedido = NF.ID_Pedido"
    " WHERE NF.ID_Empresa = :Empresa AND %1 AND PED.Situacao = 0 AND NF.Status = 0 AND NF.Situacao = 0"
    " ORDER BY NF.Cod_NF");

} // namespace

// --- Generation ---------------------------------------------------------------------------------

TFrmGera_NFe::TFrmGera_NFe(const EmpresaNFe& Empresa, const QString& sEmpresa, QWidget* parent)
    : PackageForm(parent), m_empresa(Empresa)
{
    setObjectName(QStringLiteral("FrmGera_NFe"));
    SetCaption(QStringLiteral("Vemo® q5 - Geração de Nota Fiscal Eletrônica (NFe)"));
    CdsRPS = new ClientDataSet(this);
    CdsRPS->setObjectName(QStringLiteral("CdsRPS"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(MakeLabel(this, "LbEmpresa", sEmpresa));
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Pesquisar por"), this), 0, 0);
    CmbTipo_Pesquisa = MakeNamed<QComboBox>(this, "CmbTipo_Pesquisa");
    CmbTipo_Pesquisa->addItems({QStringLiteral("Lote Fatura"), QStringLiteral("Data Emissão"), QStringLiteral("Número RPS")});
    g->addWidget(CmbTipo_Pesquisa, 1, 0);
    LbNumero = MakeLabel(this, "LbNumero", QString());
    g->addWidget(LbNumero, 0, 1, 1, 2);
    EdNumInicial = MakeNamed<QLineEdit>(this, "EdNumInicial");
    EdNumFinal = MakeNamed<QLineEdit>(this, "EdNumFinal");
    for (QLineEdit* e : {EdNumInicial, EdNumFinal}) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    }
    DtpDta_Inicio = MakeNamed<QDateEdit>(this, "DtpDta_Inicio");
    DtpDta_Final = MakeNamed<QDateEdit>(this, "DtpDta_Final");
    Dta_Emissao = MakeNamed<QDateEdit>(this, "Dta_Emissao");
    for (QDateEdit* d : {DtpDta_Inicio, DtpDta_Final, Dta_Emissao}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    // Until the user picks a date every RPS keeps its own date: the picker
    // says so instead of showing the marker date.
    Dta_Emissao->setMinimumDate(fDataEmissaoPadraoRPS());
    Dta_Emissao->setSpecialValueText(QStringLiteral("Data de cada RPS"));
    Dta_Emissao->setDate(fDataEmissaoPadraoRPS());
    auto* faixa = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{EdNumInicial, EdNumFinal, DtpDta_Inicio, DtpDta_Final})
        faixa->addWidget(w);
    g->addLayout(faixa, 1, 1, 1, 2);
    BtnPesq_RPS = MakeButton(this, "BtnPesq_RPS", QStringLiteral("Pesquisa"));
    g->addWidget(BtnPesq_RPS, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Data de Emissão"), this), 0, 4);
    g->addWidget(Dta_Emissao, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Salvar em"), this), 2, 0);
    EdCaminho = MakeNamed<QLineEdit>(this, "EdCaminho");
    EdCaminho->setReadOnly(true);
    SetReadOnlyLook(EdCaminho, true);
    g->addWidget(EdCaminho, 3, 0, 1, 3);
    LbSelecionar = link(this, "LbSelecionar", QStringLiteral("Selecionar"));
    g->addWidget(LbSelecionar, 3, 3);
    BtnGeraArquivo = MakeButton(this, "BtnGeraArquivo", QStringLiteral("Gerar Arquivo"));
    g->addWidget(BtnGeraArquivo, 3, 4);
    g->setColumnStretch(2, 1);
    raiz->addLayout(g);
    DBGridRPS = MakeNamed<DBGrid>(this, "DBGridRPS");
    DBGridRPS->setDataSource(new DataSource(CdsRPS, this));
    DBGridRPS->SetReadOnly(true);
    raiz->addWidget(DBGridRPS, 1);
    auto* rodape = new QHBoxLayout;
    LbQtde = MakeLabel(this, "LbQtde", QStringLiteral("Quantidade: 0"));
    LbVlr_Total = MakeLabel(this, "LbVlr_Total", QStringLiteral("Total: R$ 0,00"));
    LbVlr_Liquido = MakeLabel(this, "LbVlr_Liquido", QStringLiteral("Total Líquido: R$ 0,00"));
    PrbGeracao = MakeNamed<QProgressBar>(this, "PrbGeracao");
    PrbGeracao->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{LbQtde, LbVlr_Total, LbVlr_Liquido})
        rodape->addWidget(w), rodape->addSpacing(20);
    rodape->addWidget(PrbGeracao, 1);
    raiz->addLayout(rodape);

    ConnectGuarded(CmbTipo_Pesquisa, &QComboBox::currentIndexChanged, this, [this](int i) { pTipoPesquisa(i); });
    ConnectGuarded(BtnPesq_RPS, &QPushButton::clicked, this, [this] { BtnPesq_RPSClick(); });
    ConnectGuarded(BtnGeraArquivo, &QPushButton::clicked, this, [this] { BtnGeraArquivoClick(); });
    ConnectGuarded(LbSelecionar, &QLabel::linkActivated, this, [this] {
        QDir().mkpath(EdCaminho->text());
        const QString pasta = QFileDialog::getExistingDirectory(this, QStringLiteral("Selecionar"), EdCaminho->text(),
                                                                QFileDialog::DontUseNativeDialog);
        if (!pasta.isEmpty())
            EdCaminho->setText(pasta);
    });
    resize(1340, kMaxFormHeight);
}

void TFrmGera_NFe::FormShow()
{
    PackageForm::FormShow();
    const QDate hoje = fDtaDBServer().date();
    DtpDta_Inicio->setDate(hoje);
    DtpDta_Final->setDate(hoje);
    CmbTipo_Pesquisa->setCurrentIndex(0);
    pTipoPesquisa(0);
    EdCaminho->setText(pastaEnvio());
    pListado(false);
    EdNumInicial->setFocus();
}

void TFrmGera_NFe::pTipoPesquisa(int iTipo)
{
    EdNumInicial->setVisible(iTipo != 1);
    EdNumFinal->setVisible(iTipo == 2);
    DtpDta_Inicio->setVisible(iTipo == 1);
    DtpDta_Final->setVisible(iTipo == 1);
    LbNumero->setText(iTipo == 0   ? QStringLiteral("Informe o Número Lote de Fatura")
                      : iTipo == 1 ? QStringLiteral("Data Inicial  /  Data final")
                                   : QStringLiteral("Número Inicial  /  Número Final"));
}

void TFrmGera_NFe::pListado(bool bListado)
{
    BtnGeraArquivo->setEnabled(bListado);
    LbSelecionar->setEnabled(bListado);
    Dta_Emissao->setEnabled(bListado);
    CmbTipo_Pesquisa->setEnabled(!bListado);
    DtpDta_Inicio->setEnabled(!bListado);
    DtpDta_Final->setEnabled(!bListado);
    for (QLineEdit* e : {EdNumInicial, EdNumFinal}) {
        e->setReadOnly(bListado);
        SetReadOnlyLook(e, bListado);
    }
    BtnPesq_RPS->setText(bListado ? QStringLiteral("Novo") : QStringLiteral("Pesquisa"));
}

void TFrmGera_NFe::BtnPesq_RPSClick()
{
    if (BtnPesq_RPS->text() == QStringLiteral("Novo")) {
        CdsRPS->Close();
        pListado(false);
        LbQtde->setText(QStringLiteral("Quantidade: 0"));
        LbVlr_Total->setText(QStringLiteral("Total: R$ 0,00"));
        LbVlr_Liquido->setText(QStringLiteral("Total Líquido: R$ 0,00"));
        return;
    }
    QString condicao;
    QVariantMap valores = {{QStringLiteral("Empresa"), m_empresa.ID_Empresa}};
    switch (CmbTipo_Pesquisa->currentIndex()) {
    case 0:
        if (EdNumInicial->text().trimmed().isEmpty()) {
            EdNumInicial->setFocus();
            MsgBoxAbort(QStringLiteral("Informe o número do lote de fatura que deseja pesquisar."));
        }
        condicao = QStringLiteral("NF.ID_LoteFatura = :Lote");
        valores.insert(QStringLiteral("Lote"), EdNumInicial->text().trimmed().toLongLong());
        break;
    case 1:
        if (DtpDta_Final->date() < DtpDta_Inicio->date()) {
            DtpDta_Inicio->setFocus();
            MsgBoxAbort(QStringLiteral("A data início do filtro não pode ser maior que a data final."));
        }
        condicao = QStringLiteral("NF.Dta_Cad BETWEEN :Inicio AND :Fim");
        valores.insert(QStringLiteral("Inicio"), DtpDta_Inicio->date());
        valores.insert(QStringLiteral("Fim"), DtpDta_Final->date());
        break;
    default:
        if (EdNumInicial->text().trimmed().isEmpty()) {
            EdNumInicial->setFocus();
            MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento do número incial de RPS."));
        }
        if (EdNumFinal->text().trimmed().isEmpty()) {
            EdNumFinal->setFocus();
            MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento do número final de RPS."));
        }
        if (EdNumFinal->text().toLongLong() < EdNumInicial->text().toLongLong()) {
            EdNumFinal->setFocus();
            MsgBoxAbort(QStringLiteral("O número inicial não pode ser maior que o número final."));
        }
        condicao = QStringLiteral("NF.Cod_NF BETWEEN :Inicio AND :Fim");
        valores.insert(QStringLiteral("Inicio"), EdNumInicial->text().toLongLong());
        valores.insert(QStringLiteral("Fim"), EdNumFinal->text().toLongLong());
        break;
    }
    DM1->pRetornaDataSetServer(CdsRPS, kSQLRPS.arg(condicao), valores);
    // Masked before the grid sizes its columns by the displayed text.
    if (Field* d = CdsRPS->FindField(QStringLiteral("Nro_Docto")))
        d->SetEditMask(QString::fromLatin1(kMascaraCNPJGrade));
    titulos(CdsRPS, DBGridRPS,
            {{"Cod_NF", "Nº RPS"}, {"ID_Pedido", "Nº Pedido"}, {"Nome_Cliente", "Cliente"}, {"Nro_Docto", "Nº do CNPJ"},
             {"Cod_Servico", "Código do Serviço"}, {"PCT_ISS", "Alíquota ISS"}, {"Vlr_ISS", "Valor ISS"},
             {"Vlr_PIS", "Valor PIS"}, {"Vlr_Cofins", "Valor Cofins"}, {"Vlr_CSLL", "Valor CSLL"}, {"Vlr_IR", "Valor IR"},
             {"Vlr_INSS", "Valor INSS"}, {"Vlr_TxAdm", "Taxa Administrativa"}, {"Vlr_Total", "Valor Total"},
             {"Vlr_Liquido", "Valor Líquido"}, {"Dta_Cad", "Emissão"}, {"Hora_Cad", "Hora"},
             {"Descricao_Simpl", "Descrição Simplificada"}, {"Obs", "Observação"}});
    if (Field* a = CdsRPS->FindField(QStringLiteral("PCT_ISS")))
        a->SetDisplayFormat(QStringLiteral("##0.00%"));
    Currency total, liquido;
    for (int i = 0; i < CdsRPS->RecordCount(); ++i) {
        CdsRPS->SetRecNo(i + 1);
        total += vlr(CdsRPS, "Vlr_Total");
        liquido += vlr(CdsRPS, "Vlr_Liquido");
    }
    if (!CdsRPS->IsEmpty()) {
        CdsRPS->First();
        pListado(true);
    }
    LbQtde->setText(QStringLiteral("Quantidade: %1").arg(CdsRPS->RecordCount()));
    LbVlr_Total->setText(QStringLiteral("Total: ") + moeda(total));
    LbVlr_Liquido->setText(QStringLiteral("Total Líquido: ") + moeda(liquido));
}

QList<RPS> TFrmGera_NFe::fLista()
{
    QList<RPS> lista;
    ClientDataSet itens;
    PrbGeracao->setRange(0, CdsRPS->RecordCount());
    PrbGeracao->show();
    for (int i = 0; i < CdsRPS->RecordCount(); ++i) {
        CdsRPS->SetRecNo(i + 1);
        const ClientDataSet* c = CdsRPS;
        RPS r;
        r.Cod_NF = txt(c, "Cod_NF").toLongLong();
        r.Dta_Cad = c->FieldByName(QStringLiteral("Dta_Cad"))->AsDate();
        r.Tributacao = txt(c, "Tributacao").toInt();
        r.Vlr_Total = vlr(c, "Vlr_Total");
        r.Vlr_Liquido = vlr(c, "Vlr_Liquido");
        r.Vlr_TxAdm = vlr(c, "Vlr_TxAdm");
        r.Vlr_PIS = vlr(c, "Vlr_PIS");
        r.Vlr_Cofins = vlr(c, "Vlr_Cofins");
        r.Vlr_CSLL = vlr(c, "Vlr_CSLL");
        r.Vlr_IR = vlr(c, "Vlr_IR");
        r.Vlr_INSS = vlr(c, "Vlr_INSS");
        r.Deducao_ISS = num(c, "Deducao_ISS", 1);
        r.Deducao_IR = num(c, "Deducao_IR", 1);
        r.Deducao_INSS = num(c, "Deducao_INSS", 1);
        r.Deducao_PCC = num(c, "Deducao_PCC", 1);
        r.Obs = txt(c, "Obs");
        r.Cod_Servico = txt(c, "Cod_Servico");
        r.PCT_ISS = pct(c, "PCT_ISS");
        r.ExcFiscal_ISS = num(c, "ExcFiscal_ISS", 1);
        r.ExcFiscal_IR = num(c, "ExcFiscal_IR", 1);
        r.ExcFiscal_INSS = num(c, "ExcFiscal_INSS", 1);
        r.ExcFiscal_PCC = num(c, "ExcFiscal_PCC", 1);
        r.Tipo_ExibeItens = num(c, "Tipo_ExibeItens");
        r.Descricao_Simpl = txt(c, "Descricao_Simpl");
        r.TF_Codigo = txt(c, "TF_Codigo");
        r.TF_PctFederal = pct(c, "TF_PctFederal");
        r.TF_Fonte = txt(c, "TF_Fonte");
        r.Nome_Cliente = txt(c, "Nome_Cliente");
        r.Tipo_Pessoa = num(c, "Tipo_Pessoa", 1);
        r.Nro_Docto = txt(c, "Nro_Docto");
        r.IE_RG = txt(c, "IE_RG");
        r.CCM_NIT = txt(c, "CCM_NIT");
        r.Enquadramento = num(c, "Enquadramento");
        r.Tipo_End = txt(c, "Tipo_End");
        r.Endereco = txt(c, "Endereco");
        r.End_Nro = txt(c, "End_Nro");
        r.Complemento = txt(c, "Complemento");
        r.Bairro = txt(c, "Bairro");
        r.Municipio = txt(c, "Municipio");
        r.UF = txt(c, "UF");
        r.Cep = txt(c, "Cep");
        r.Email = txt(c, "Email");
        r.Cod_Municipio = num(c, "Cod_Municipio");
        DM1->pRetornaDataSetServer(&itens,
                                   QStringLiteral("SELECT NFI.ID_Item, NFI.Qtde, NFI.Vlr_Unitario, NFI.Vlr_SubTotal,"
                                                  " PROD.Descricao FROM NF_Itens NFI"
                                                  " INNER JOIN Produtos PROD ON NFI.ID_Produto = PROD.ID_Produto"
                                                  " WHERE NFI.ID_NF = :NF ORDER BY NFI.ID_Item"),
                                   {{QStringLiteral("NF"), num(c, "ID_NF")}});
        for (int k = 0; k < itens.RecordCount(); ++k) {
            itens.SetRecNo(k + 1);
            r.Itens << ItemRPS{vlr(&itens, "Qtde"), txt(&itens, "Descricao"), vlr(&itens, "Vlr_Unitario"),
                               vlr(&itens, "Vlr_SubTotal")};
        }
        lista << r;
        PrbGeracao->setValue(i + 1);
        QApplication::processEvents();
    }
    return lista;
}

QString TFrmGera_NFe::BtnGeraArquivoClick()
{
    if (!Confirma(QStringLiteral("Esta operação irá gerar o Arquivo de Envio RPS em Lote. Deseja realmente prosseguir?")))
        return {};
    const QString pasta = EdCaminho->text();
    if (!QDir(pasta).exists()) {
        if (!Confirma(QStringLiteral("O Sistema não encontrou a pasta para salvar o arquivo. Deseja criá-la e prosseguir?")))
            return {};
        QDir().mkpath(pasta);
    }
    const QString nome = fNomeArquivoRPS(fDtaDBServer(), m_empresa.ID_Empresa);
    const QString caminho = QDir(pasta).filePath(nome);
    if (QFileInfo::exists(caminho))
        RaiseDatabaseError(QStringLiteral("Já existe um arquivo com a mesma data e hora, gere novamente o arquivo.(") + nome
                           + u')');
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto fim = qScopeGuard([this] {
        PrbGeracao->hide();
        QApplication::restoreOverrideCursor();
    });
    const QList<RPS> lista = fLista();
    const QStringList pendencias = fPendenciasRPS(lista);
    if (!pendencias.isEmpty())
        MsgBoxAbort(QStringLiteral("Operação abortada. Verifique as ocorrências:\n\n") + pendencias.join(u'\n'));
    EmpresaRPS empresa;
    empresa.ID_Empresa = m_empresa.ID_Empresa;
    empresa.CCM_NIT = m_empresa.CCM_NIT;
    empresa.Enquadramento = m_empresa.Enquadramento;
    const ArquivoRPS arq = fGeraArquivoRPS(empresa, lista, Dta_Emissao->date());
    // Nothing is written unless the whole batch is.
    if (!arq.Ok())
        MsgBoxAbort(arq.Erro);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(arq.Conteudo) != arq.Conteudo.size() || !f.flush()) {
        f.remove();
        MsgBoxAbort(QStringLiteral("Operação abortada. Erro ao gerar o arquivo."));
    }
    f.close();
    // The invoices are marked as sent only once their file is whole.
    ClientDataSet enviados;
    enviados.AddField(QStringLiteral("ID_NF"), FieldType::Integer);
    enviados.CreateDataSet();
    for (int i = 0; i < CdsRPS->RecordCount(); ++i) {
        CdsRPS->SetRecNo(i + 1);
        enviados.Append();
        enviados.FieldByName(QStringLiteral("ID_NF"))->SetAsInteger(num(CdsRPS, "ID_NF"));
        enviados.Post();
    }
    bool ok = false;
    QString falha = QStringLiteral("Operação abortada. Erro ao processar o RPS no servidor.");
    try {
        ok = fExecNFe_UpdateEnvio(m_empresa.ID_Empresa, 0, &enviados);
    } catch (const std::exception& e) {
        ok = false; // the server refused the batch: its file goes
        falha = comMotivo(falha, e);
    }
    if (!ok) {
        QFile::remove(caminho);
        MsgBoxAbort(falha);
    }
    BtnGeraArquivo->setEnabled(false);
    MsgBox(QStringLiteral("Quantidade de RPS processadas: %1. O arquivo \"%2\" foi gerado com sucesso!")
               .arg(arq.Qtde)
               .arg(nome));
    return caminho;
}

// --- Return ----------------------------------------------------------------------------------

TFrmProcesa_NFe::TFrmProcesa_NFe(const EmpresaNFe& Empresa, const QString& sEmpresa, QWidget* parent)
    : PackageForm(parent), m_empresa(Empresa)
{
    setObjectName(QStringLiteral("FrmProcesa_NFe"));
    SetCaption(QStringLiteral("Vemo® q5 - Processar NF-e Emitidas"));
    CdsNFe = new ClientDataSet(this);
    CdsNFe->setObjectName(QStringLiteral("CdsNFe"));
    const struct {
        const char* nome;
        FieldType tipo;
        int tam;
    } campos[] = {{"Nome_Cliente", FieldType::String, 70}, {"Nro_Docto", FieldType::String, 14},
                  {"Cod_NFe", FieldType::LargeInt, 0},     {"Cod_Verificador", FieldType::String, 10},
                  {"Vlr_Servico", FieldType::Currency, 0}, {"Vlr_Deducao", FieldType::Currency, 0},
                  {"Vlr_ISS", FieldType::Currency, 0},     {"Vlr_Credito", FieldType::Currency, 0},
                  {"Dta_Emissao", FieldType::Date, 0},     {"Hora_Emissao", FieldType::Time, 0},
                  {"Cod_Servico", FieldType::String, 5},   {"Cod_NF", FieldType::LargeInt, 0},
                  {"Dta_Cad", FieldType::Date, 0},         {"Situacao", FieldType::SmallInt, 0},
                  {"Dta_Canc", FieldType::Date, 0},        {"Tipo_Pessoa", FieldType::SmallInt, 0}};
    for (const auto& c : campos)
        CdsNFe->AddField(QString::fromLatin1(c.nome), c.tipo, c.tam);
    CdsNFe->CreateDataSet();

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(MakeLabel(this, "LbEmpresa", sEmpresa));
    auto* linha = new QHBoxLayout;
    EdCaminho = MakeNamed<QLineEdit>(this, "EdCaminho");
    EdCaminho->setReadOnly(true);
    SetReadOnlyLook(EdCaminho, true);
    LbSelecionar = link(this, "LbSelecionar", QStringLiteral("Selecionar"));
    BtnProcessaArq = MakeButton(this, "BtnProcessaArq", QStringLiteral("Processar Arquivo"));
    BtnProcessaArq->setEnabled(false);
    linha->addWidget(EdCaminho, 1);
    linha->addWidget(LbSelecionar);
    linha->addWidget(BtnProcessaArq);
    raiz->addLayout(linha);
    DBGridNFe = MakeNamed<DBGrid>(this, "DBGridNFe");
    DBGridNFe->setDataSource(new DataSource(CdsNFe, this));
    DBGridNFe->SetReadOnly(true);
    titulos(CdsNFe, DBGridNFe,
            {{"Nome_Cliente", "Cliente"}, {"Nro_Docto", "Nº do CNPJ"}, {"Cod_NFe", "NF-e"},
             {"Cod_Verificador", "Código de Verificação"}, {"Vlr_Servico", "Valor Serviço"},
             {"Vlr_Deducao", "Valor Dedução"}, {"Vlr_ISS", "Valor ISS"}, {"Vlr_Credito", "Valor do Crédito"},
             {"Dta_Emissao", "Emissão"}, {"Hora_Emissao", "Hora"}, {"Cod_Servico", "Código do Serviço"},
             {"Cod_NF", "Nº RPS"}, {"Dta_Cad", "Data RPS"}, {"Dta_Canc", "Cancelamento"}});
    raiz->addWidget(DBGridNFe, 1);
    auto* rodape = new QHBoxLayout;
    LbQtde = MakeLabel(this, "LbQtde", QStringLiteral("Quantidade: 0"));
    LbTotalServicos = MakeLabel(this, "LbTotalServicos", QStringLiteral("Total Serviços: R$ 0,00"));
    LbTotalDevolucoes = MakeLabel(this, "LbTotalDevolucoes", QStringLiteral("Total  Deduções: R$ 0,00"));
    LbTotalISS = MakeLabel(this, "LbTotalISS", QStringLiteral("Total ISS: R$ 0,00"));
    LbTotalCretidos = MakeLabel(this, "LbTotalCretidos", QStringLiteral("Total Créditos: R$ 0,00"));
    for (QWidget* w : std::initializer_list<QWidget*>{LbQtde, LbTotalServicos, LbTotalDevolucoes, LbTotalISS, LbTotalCretidos})
        rodape->addWidget(w), rodape->addSpacing(20);
    PrbProcessa = MakeNamed<QProgressBar>(this, "PrbProcessa");
    PrbProcessa->hide();
    rodape->addWidget(PrbProcessa, 1);
    raiz->addLayout(rodape);

    ConnectGuarded(LbSelecionar, &QLabel::linkActivated, this, [this] {
        QDir().mkpath(pastaRetorno());
        const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Selecionar"), pastaRetorno(),
                                                             QStringLiteral("Arquivos texto (*.txt)"), nullptr,
                                                             QFileDialog::DontUseNativeDialog);
        if (!arquivo.isEmpty())
            pEscolheArquivo(arquivo);
    });
    ConnectGuarded(BtnProcessaArq, &QPushButton::clicked, this, [this] { BtnProcessaArqClick(); });
    resize(1340, kMaxFormHeight);
}

void TFrmProcesa_NFe::pEscolheArquivo(const QString& sArquivo)
{
    if (!sArquivo.endsWith(QStringLiteral(".txt"), Qt::CaseSensitive))
        MsgBoxAbort(QStringLiteral("O arquivo selecionado é inválido."));
    EdCaminho->setText(sArquivo);
    BtnProcessaArq->setEnabled(!EdCaminho->text().isEmpty());
}

void TFrmProcesa_NFe::pNovo()
{
    CdsNFe->EmptyDataSet();
    LbSelecionar->setEnabled(true);
    BtnProcessaArq->setEnabled(false);
    EdCaminho->clear();
    LbQtde->setText(QStringLiteral("Quantidade: 0"));
    LbTotalServicos->setText(QStringLiteral("Total Serviços: 0"));
    LbTotalDevolucoes->setText(QStringLiteral("Total  Deduções: 0"));
    LbTotalISS->setText(QStringLiteral("Total ISS: 0"));
    LbTotalCretidos->setText(QStringLiteral("Total Créditos: 0"));
    BtnProcessaArq->setText(QStringLiteral("Processar Arquivo"));
}

void TFrmProcesa_NFe::BtnProcessaArqClick()
{
    if (BtnProcessaArq->text() == QStringLiteral("Novo")) {
        pNovo();
        return;
    }
    if (EdCaminho->text().isEmpty())
        MsgBoxAbort(QStringLiteral(" obrigatório selecionar o arquivo (texto) de retorno NF-e."));
    if (!Confirma(QStringLiteral("Esta operação irá processar o arquivo de retorno de NF-e. Deseja realmente prosseguir?")))
        return;
    QFile f(EdCaminho->text());
    if (!f.open(QIODevice::ReadOnly))
        MsgBoxAbort(QStringLiteral("Ocorreu um erro. O sistema não conseguiu ler o arquivo de retorno (NF-e)."));
    const RetornoRPS r = fLeRetornoRPS(f.readAll(), m_empresa.CCM_NIT);
    f.close();
    // A header of another registration or a malformed line: nothing is shown or sent.
    if (!r.Ok())
        MsgBoxAbort(r.Erro);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto fim = qScopeGuard([this] {
        PrbProcessa->hide();
        QApplication::restoreOverrideCursor();
    });
    CdsNFe->EmptyDataSet();
    PrbProcessa->setRange(0, int(r.Notas.size()));
    PrbProcessa->show();
    ClientDataSet envio;
    const struct {
        const char* nome;
        FieldType tipo;
        int tam;
    } campos[] = {{"Cod_NF", FieldType::LargeInt, 0},  {"Dta_Cad", FieldType::Date, 0},
                  {"Cod_NFe", FieldType::LargeInt, 0}, {"Cod_Verificador", FieldType::String, 10},
                  {"Dta_Canc", FieldType::Date, 0},   {"Dta_Emissao", FieldType::Date, 0},
                  {"Situacao", FieldType::SmallInt, 0}};
    for (const auto& c : campos)
        envio.AddField(QString::fromLatin1(c.nome), c.tipo, c.tam);
    envio.CreateDataSet();
    const auto data = [](Field* f, const QDate& d) {
        if (d.isValid())
            f->SetAsDateTime(d.startOfDay());
    };
    int i = 0;
    for (const NFeRetorno& n : r.Notas) {
        CdsNFe->Append();
        CdsNFe->FieldByName(QStringLiteral("Nome_Cliente"))->SetAsString(n.Nome_Cliente);
        CdsNFe->FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(n.Nro_Docto);
        CdsNFe->FieldByName(QStringLiteral("Cod_NFe"))->SetAsLargeInt(n.Cod_NFe);
        CdsNFe->FieldByName(QStringLiteral("Cod_Verificador"))->SetAsString(n.Cod_Verificador);
        CdsNFe->FieldByName(QStringLiteral("Vlr_Servico"))->SetAsCurrency(n.Vlr_Servico);
        CdsNFe->FieldByName(QStringLiteral("Vlr_Deducao"))->SetAsCurrency(n.Vlr_Deducao);
        CdsNFe->FieldByName(QStringLiteral("Vlr_ISS"))->SetAsCurrency(n.Vlr_ISS);
        CdsNFe->FieldByName(QStringLiteral("Vlr_Credito"))->SetAsCurrency(n.Vlr_Credito);
        data(CdsNFe->FieldByName(QStringLiteral("Dta_Emissao")), n.Dta_Emissao);
        if (n.Hora_Emissao.isValid())
            CdsNFe->FieldByName(QStringLiteral("Hora_Emissao"))->SetValue(n.Hora_Emissao);
        CdsNFe->FieldByName(QStringLiteral("Cod_Servico"))->SetAsString(n.Cod_Servico);
        if (n.Cod_NF > 0)
            CdsNFe->FieldByName(QStringLiteral("Cod_NF"))->SetAsLargeInt(n.Cod_NF);
        data(CdsNFe->FieldByName(QStringLiteral("Dta_Cad")), n.Dta_Cad);
        CdsNFe->FieldByName(QStringLiteral("Situacao"))->SetAsInteger(n.Situacao);
        data(CdsNFe->FieldByName(QStringLiteral("Dta_Canc")), n.Dta_Canc);
        CdsNFe->FieldByName(QStringLiteral("Tipo_Pessoa"))->SetAsInteger(n.Tipo_Pessoa);
        CdsNFe->Post();
        // A line without an RPS number is shown, not sent.
        if (n.Cod_NF > 0) {
            envio.Append();
            envio.FieldByName(QStringLiteral("Cod_NF"))->SetAsLargeInt(n.Cod_NF);
            data(envio.FieldByName(QStringLiteral("Dta_Cad")), n.Dta_Cad);
            envio.FieldByName(QStringLiteral("Cod_NFe"))->SetAsLargeInt(n.Cod_NFe);
            envio.FieldByName(QStringLiteral("Cod_Verificador"))->SetAsString(n.Cod_Verificador);
            data(envio.FieldByName(QStringLiteral("Dta_Emissao")), n.Dta_Emissao);
            envio.FieldByName(QStringLiteral("Situacao"))->SetAsInteger(n.Situacao);
            data(envio.FieldByName(QStringLiteral("Dta_Canc")), n.Dta_Canc);
            envio.Post();
        }
        PrbProcessa->setValue(++i);
        QApplication::processEvents();
    }
    LbQtde->setText(QStringLiteral("Quantidade: %1").arg(r.Notas.size()));
    if (r.TemRodape) {
        LbTotalServicos->setText(QStringLiteral("Total Serviços: ") + moeda(r.TotalServicos));
        LbTotalDevolucoes->setText(QStringLiteral("Total  Deduções: ") + moeda(r.TotalDeducoes));
        LbTotalISS->setText(QStringLiteral("Total ISS: ") + moeda(r.TotalISS));
        LbTotalCretidos->setText(QStringLiteral("Total Créditos: ") + moeda(r.TotalCreditos));
    }
    LbSelecionar->setEnabled(false);
    BtnProcessaArq->setText(QStringLiteral("Novo"));
    if (envio.IsEmpty())
        return;
    bool ok = false;
    QString falha = QStringLiteral("Operação abortada. Erro ao processar o arquivo no servidor.");
    QString avisos;
    try {
        ok = TDMComercialClient(DM1->SQLConn)
                 .fNFe_Retorno(m_empresa.ID_Empresa, m_empresa.COD_MUNICIPIO, WirePacket::of(envio.Data()), avisos);
    } catch (const std::exception& e) {
        ok = false;
        falha = comMotivo(falha, e);
    }
    if (!ok) {
        MsgBox(falha);
        return;
    }
    // What the municipality cancelled but could not be undone here is named
    // for the user to finish.
    QString texto = QStringLiteral("Quantidade de NF-e processadas: %1. Arquivo processado com sucesso!")
                        .arg(envio.RecordCount());
    if (!avisos.trimmed().isEmpty())
        texto += QStringLiteral("\n\n") + avisos;
    MsgBox(texto);
}

// --- Entry -------------------------------------------------------------------------------------

TFrmPrinc_NFe::TFrmPrinc_NFe()
{
    setObjectName(QStringLiteral("FrmPrinc_NFe"));
    SetCaption(QStringLiteral("Vemo® q5 - Nota Fiscal Eletrônica (NFe)"));
    if (!DM1)
        DM1 = new packs::TDM1(this);
    auto* raiz = new QVBoxLayout(this);
    for (const char* t : {"Nota Fiscal", "Eletrônica de Serviços", "+", "Transparência Fiscal"})
        raiz->addWidget(new QLabel(QString::fromUtf8(t), this));
    LbModulo = MakeLabel(this, "LbModulo", QString());
    LbEmpresa = MakeLabel(this, "LbEmpresa", QString());
    raiz->addWidget(LbModulo);
    raiz->addWidget(LbEmpresa);
    auto* botoes = new QHBoxLayout;
    BtnGerarNFe = MakeButton(this, "BtnGerarNFe", QStringLiteral("Gerar NF-e"));
    BtnImporta_NFeEmitidas = MakeButton(this, "BtnImporta_NFeEmitidas", QStringLiteral("Processar NF-e Emitidas"));
    botoes->addWidget(BtnGerarNFe);
    botoes->addWidget(BtnImporta_NFeEmitidas);
    raiz->addLayout(botoes);
    ConnectGuarded(BtnGerarNFe, &QPushButton::clicked, this, [this] {
        TFrmGera_NFe f(Empresa, LbEmpresa->text(), this);
        ShowModal(&f);
    });
    ConnectGuarded(BtnImporta_NFeEmitidas, &QPushButton::clicked, this, [this] {
        TFrmProcesa_NFe f(Empresa, LbEmpresa->text(), this);
        ShowModal(&f);
    });
    resize(520, 300);
}

void TFrmPrinc_NFe::FormShow()
{
    PackageForm::FormShow();
    // The service-invoice login and password stay on the server.
    ClientDataSet c;
    DM1->pRetornaDataSetServer(
        &c,
        QStringLiteral("SELECT P.ID_Pessoa AS ID_Empresa, P.Nome AS Nome_Empresa, P.Fantasia, P.CCM_NIT,"
                       " PJ.Enquadramento, P.Cod_Municipio AS COD_MUNICIPIO, M.Nome AS MUNICIPIO"
                       " FROM Pessoas P LEFT JOIN Pess_Juridica PJ ON PJ.ID_Pessoa = P.ID_Pessoa"
                       " LEFT JOIN Municipios M ON M.Cod_Municipio = P.Cod_Municipio WHERE P.ID_Pessoa = :Empresa"),
        {{QStringLiteral("Empresa"), Hint(this).section(u';', 0, 0).trimmed().toInt()}});
    Empresa.ID_Empresa = num(&c, "ID_Empresa");
    Empresa.Nome_Empresa = txt(&c, "Nome_Empresa");
    Empresa.Fantasia = txt(&c, "Fantasia");
    Empresa.CCM_NIT = txt(&c, "CCM_NIT");
    Empresa.Enquadramento = num(&c, "Enquadramento");
    Empresa.COD_MUNICIPIO = num(&c, "COD_MUNICIPIO");
    Empresa.MUNICIPIO = txt(&c, "MUNICIPIO");
    LbModulo->setText(QStringLiteral("%1 - %2").arg(Empresa.COD_MUNICIPIO).arg(Empresa.MUNICIPIO));
    LbEmpresa->setText(Empresa.Nome_Empresa + QStringLiteral(" (") + Empresa.Fantasia + u')');
    if (Empresa.COD_MUNICIPIO != kMunicipioSaoPaulo) {
        // Only the tool closes: the main program and its open work stay.
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        MsgBox(QStringLiteral("O Código do Município informado na empresa (") + LbEmpresa->text()
               + QStringLiteral(")  não corresponde ao Município de São Paulo."));
    }
}

#ifdef VEMO_PACKAGE
VEMO_REGISTER_CLASS(TFrmPrinc_NFe);
#endif

} // namespace vemo

#include "moc_UNFe_Lote.cpp"
