#include "UeSocial_Painel.h"

#include "UeSocial_Eventos.h"
#include "UeSocial_EventosRegras.h"

#include "core/UArquivos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisa.h"
#include "core/UPesquisaServidor.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace vemo {

using namespace employees;

namespace {

// The list's columns in their order, with their titles.
const std::pair<const char*, const char*> kColunas[] = {
    {"codEvento", "Evento"},
    {"Dsc_tpOperacao", "Operação"},
    {"Id", "Id"},
    {"Dsc_Status", "Status"},
    {"protocoloEnvio", "Protocolo Envio"},
    {"nrRecibo", "Número Recibo"},
    {"visEvento_XML", "XML Lote"},
    {"visProtocolo_XML", "Protocolo"},
    {"visRetorno_XML", "Retorno"},
    {"Nome_Empregador", "Empregador"},
    {"Nome_Trabalhador", "Trabalhador"},
    {"CPF_Trabalhador", "CPF"},
    {"dtGeracao", "Data Geração"},
    {"hrGeracao", "Hora Geração"},
    {"cdResposta", "Resp. Lote"},
    {"descResposta", "Descrição da Resposta Lote"},
    {"Amb_eSocial", "Ident. Ambiente"},
    {"dhRecepcao", "Data Recepção"},
    {"AppGeracao", "Aplicação"},
    {"ID_EveSocial", "ID Evento"},
    {"ID_LoteEvento", "ID Lote"},
    {"Hora_Cad", "Hora"},
    {"Dta_Cad", "Cadastro"},
    {"tpOperacao", "tpOperacao"},
};

// The batch document of an icon column (0: not an icon column).
int documentoDaColuna(const QString& campo)
{
    if (campo.compare(QLatin1String("visEvento_XML"), Qt::CaseInsensitive) == 0)
        return 1;
    if (campo.compare(QLatin1String("visProtocolo_XML"), Qt::CaseInsensitive) == 0)
        return 2;
    if (campo.compare(QLatin1String("visRetorno_XML"), Qt::CaseInsensitive) == 0)
        return 3;
    return 0;
}

// A small XML picture centred in the cell when the batch holds the document.
class IconeXML : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem fundo = option;
        initStyleOption(&fundo, index);
        fundo.text.clear();
        fundo.widget->style()->drawControl(QStyle::CE_ItemViewItem, &fundo, painter, fundo.widget);
        if (index.data(Qt::EditRole).toInt() != 1)
            return;
        const QRect r(option.rect.center().x() - 14, option.rect.center().y() - 7, 28, 14);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QColor(0xB0, 0x5A, 0x00));
        painter->setBrush(QColor(0xFF, 0xE9, 0xC7));
        painter->drawRoundedRect(r, 3, 3);
        QFont f = painter->font();
        f.setPixelSize(9);
        f.setBold(true);
        painter->setFont(f);
        painter->drawText(r, Qt::AlignCenter, QStringLiteral("XML"));
        painter->restore();
    }
};

// "Name - document" of the employer the dataset is on.
QString nomeEmpregador(const ClientDataSet* Cds)
{
    return Cds->FieldByName(QStringLiteral("Nome"))->AsString() + QStringLiteral(" - ")
           + Cds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
}

QComboBox* caixa(QWidget* pai, const char* nome, const QStringList& itens)
{
    auto* c = MakeNamed<QComboBox>(pai, nome);
    c->addItems(itens);
    pIgnoraDigitacao(c);
    return c;
}

} // namespace

TFrmeSocial_Painel::TFrmeSocial_Painel(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmeSocial_Painel"));
    SetCaption(QStringLiteral("Painel de Pendências eSocial"));
    CdsEveSocial = new ClientDataSet(this);
    CdsEveSocial->setObjectName(QStringLiteral("CdsEveSocial"));
    DsEveSocial = new DataSource(CdsEveSocial, this);

    auto* topo = MakeNamed<QWidget>(this, "PanelFiltros");
    CmbEvento = caixa(topo, "CmbEvento", fItensEventoPainel());
    CmbProcesso = caixa(topo, "CmbProcesso", fItensProcessoPainel());
    // The answer boxes: chosen from their list, cleared by Delete.
    CmbRespostaLote = MakeNamed<QComboBox>(topo, "CmbRespostaLote");
    CmbRespostaEvento = MakeNamed<QComboBox>(topo, "CmbRespostaEvento");
    for (QComboBox* c : {CmbRespostaLote, CmbRespostaEvento})
        pEscolhaLimpavel(c);
    LbEmpregador = MakeLabel(topo, "LbEmpregador", QStringLiteral("Empregador"));
    EdID_Cliente = MakeNamed<QLineEdit>(topo, "EdID_Cliente");
    EdID_Cliente->setValidator(new QIntValidator(0, 999999999, EdID_Cliente));
    EdID_Cliente->setMaximumWidth(80);
    EdNome_Cliente = MakeNamed<QLineEdit>(topo, "EdNome_Cliente");
    EdNome_Cliente->setReadOnly(true);
    SetReadOnlyLook(EdNome_Cliente, true);
    LbPesqCliente = MakeNamed<QLabel>(topo, "LbPesqCliente");
    LbPesqCliente->setText(QStringLiteral("<a href=\"#\">Pesquisar</a>"));
    LbPesqCliente->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    CmbClientes = caixa(topo, "CmbClientes", {});
    CmbClientes->setVisible(false);
    CmbTipoData = caixa(topo, "CmbTipoData", fItensTipoDataPainel());
    DtpInicial = MakeNamed<QDateEdit>(topo, "DtpInicial");
    DtpFinal = MakeNamed<QDateEdit>(topo, "DtpFinal");
    for (QDateEdit* d : {DtpInicial, DtpFinal}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    CmbAmbiente = caixa(topo, "CmbAmbiente", fItensAmbientePainel());
    CmbAplicacao = caixa(topo, "CmbAplicacao", fItensAplicacaoPainel());
    CmbStatus = caixa(topo, "CmbStatus", fItensStatusPainel());
    BtnPesquisar = MakeButton(topo, "BtnPesquisar", QStringLiteral("Pesquisar"));
    BtnPesquisar->setMinimumWidth(120);

    auto* grade = new QGridLayout(topo);
    grade->setContentsMargins(0, 0, 0, 0);
    const auto rotulo = [topo](const char* nome, const char* texto) {
        return MakeLabel(topo, nome, QString::fromUtf8(texto));
    };
    grade->addWidget(rotulo("LbEvento", "Evento"), 0, 0);
    grade->addWidget(CmbEvento, 1, 0);
    grade->addWidget(rotulo("LbProcesso", "Processo"), 0, 1);
    grade->addWidget(CmbProcesso, 1, 1);
    grade->addWidget(rotulo("LbRespostaLote", "Resposta de Lote"), 0, 2);
    grade->addWidget(CmbRespostaLote, 1, 2);
    grade->addWidget(rotulo("LbRespostaEvento", "Resposta de Evento"), 0, 3, 1, 2);
    grade->addWidget(CmbRespostaEvento, 1, 3, 1, 2);
    auto* empregador = new QHBoxLayout;
    empregador->addWidget(EdID_Cliente);
    empregador->addWidget(EdNome_Cliente, 1);
    empregador->addWidget(LbPesqCliente);
    empregador->addWidget(CmbClientes, 1);
    grade->addWidget(LbEmpregador, 2, 0);
    grade->addLayout(empregador, 3, 0, 1, 2);
    grade->addWidget(rotulo("LbTipoData", "Filtrar Por"), 2, 2);
    grade->addWidget(CmbTipoData, 3, 2);
    auto* datas = new QHBoxLayout;
    auto* inicial = new QVBoxLayout;
    inicial->addWidget(rotulo("LbDtaInicial", "Data Inicial"));
    inicial->addWidget(DtpInicial);
    auto* final = new QVBoxLayout;
    final->addWidget(rotulo("LbDtaFinal", "Data Final"));
    final->addWidget(DtpFinal);
    datas->addLayout(inicial);
    datas->addLayout(final);
    grade->addLayout(datas, 2, 3, 2, 1);
    grade->addWidget(rotulo("LbAmbiente", "Tipo Ambiente"), 2, 4);
    grade->addWidget(CmbAmbiente, 3, 4);
    grade->addWidget(rotulo("LbAplicacao", "Aplicação"), 4, 0);
    grade->addWidget(CmbAplicacao, 5, 0);
    grade->addWidget(rotulo("LbStatus", "Status do Evento"), 4, 1);
    grade->addWidget(CmbStatus, 5, 1);
    grade->addWidget(BtnPesquisar, 5, 4, Qt::AlignRight);
    for (int c = 0; c < 5; ++c)
        grade->setColumnStretch(c, 1);

    DBGridEveSocial = MakeNamed<DBGrid>(this, "DBGridEveSocial");
    DBGridEveSocial->setDataSource(DsEveSocial);
    DBGridEveSocial->SetReadOnly(true);
    DBGridEveSocial->setWordWrap(false);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(topo);
    raiz->addWidget(DBGridEveSocial, 1);
    setFixedSize(1340, kMaxFormHeight);

    DBGridEveSocial->SetRowColorCallback([this](int linha, int papel) -> QVariant {
        if (papel != Qt::ForegroundRole || !CdsEveSocial->Active())
            return {};
        const Field* status = CdsEveSocial->FindField(QStringLiteral("Status"));
        const Field* resposta = CdsEveSocial->FindField(QStringLiteral("ID_TabResposta"));
        if (!status)
            return {};
        const QColor cor = fCorLinhaPainel(CdsEveSocial->valueAt(linha, status->Index()).toInt(),
                                           resposta ? CdsEveSocial->valueAt(linha, resposta->Index()).toInt() : 0);
        return cor.isValid() ? QVariant(cor) : QVariant();
    });

    ConnectGuarded(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    ConnectGuarded(CmbStatus, &QComboBox::activated, this, [this] { CmbStatusChange(); });
    ConnectGuarded(CmbProcesso, &QComboBox::activated, this, [this] { CmbProcessoChange(); });
    ConnectGuarded(EdID_Cliente, &QLineEdit::editingFinished, this, [this] { EdID_ClienteExit(); });
    connect(LbPesqCliente, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesqClienteClick(); }); });
    ConnectGuarded(DBGridEveSocial, &DBGrid::clicked, this,
                   [this](const QModelIndex& i) { DBGridEveSocialCellClick(i.column()); });
    ConnectGuarded(DBGridEveSocial, &DBGrid::dblClicked, this, [this] { DBGridEveSocialDblClick(); });
}

void TFrmeSocial_Painel::FormShow()
{
    CursorEspera espera;
    for (QComboBox* c : {CmbEvento, CmbProcesso, CmbTipoData, CmbAmbiente, CmbAplicacao, CmbStatus})
        c->setCurrentIndex(0);
    const QDate hoje = fDtaDBServer().date();
    DtpInicial->setDate(fDataInicialPainel(hoje));
    DtpFinal->setDate(hoje);
    pCarregaRespostas(CmbRespostaEvento, 3);
    CmbRespostaLote->clear();
    m_processoLembrado = 0;
    const bool clienteFinal = DM1->SQLConnQRTN->Tag() == 2;
    EdID_Cliente->setVisible(!clienteFinal);
    EdNome_Cliente->setVisible(!clienteFinal);
    LbPesqCliente->setVisible(!clienteFinal);
    CmbClientes->setVisible(clienteFinal);
    if (clienteFinal) {
        const DataPacket empresas = TDMFuncionariosClient(DM1->SQLConn).fEmpregadores_eSocialPainel().decode();
        CmbClientes->clear();
        const int id = empresas.fieldIndex(QStringLiteral("ID_Cliente"));
        const int nome = empresas.fieldIndex(QStringLiteral("Nome_Cliente"));
        for (const Row& r : empresas.rows)
            CmbClientes->addItem(r.value(nome).toString(), r.value(id));
        CmbClientes->setCurrentIndex(0);
    }
    m_aberto = true;
    BtnPesquisar->setText(QStringLiteral("Pesquisar"));
    pHabilita();
    CmbEvento->setFocus();
}

void TFrmeSocial_Painel::pCarregaRespostas(QComboBox* Combo, int iTipo)
{
    ClientDataSet respostas;
    pRetornaDataSetServer(&respostas,
                          QStringLiteral("SELECT ID_TabResposta, CAST(cdResposta AS varchar(3)) || ' ' ||"
                                         " SUBSTRING(descResposta FROM 1 FOR 200) AS Dsc_Resposta"
                                         " FROM eSocial_TabResposta WHERE Tipo = %1 ORDER BY Dsc_Resposta")
                              .arg(iTipo));
    Combo->clear();
    for (respostas.First(); !respostas.Eof(); respostas.Next())
        Combo->addItem(respostas.FieldByName(QStringLiteral("Dsc_Resposta"))->AsString(),
                       respostas.FieldByName(QStringLiteral("ID_TabResposta"))->AsInteger());
    Combo->setCurrentIndex(-1);
}

void TFrmeSocial_Painel::pHabilita()
{
    const HabilitacaoPainel h = fHabilitacaoPainel(m_aberto, CmbProcesso->currentIndex(), CmbStatus->currentIndex());
    for (QWidget* w : std::initializer_list<QWidget*>{CmbEvento, EdID_Cliente, LbPesqCliente, CmbClientes, CmbTipoData,
                                                     DtpInicial, DtpFinal, CmbAmbiente, CmbAplicacao})
        w->setEnabled(h.gerais);
    CmbProcesso->setEnabled(h.processo);
    CmbRespostaLote->setEnabled(h.respostaLote);
    CmbStatus->setEnabled(h.status);
    CmbRespostaEvento->setEnabled(h.respostaEvento);
}

void TFrmeSocial_Painel::CmbStatusChange()
{
    const EscolhaPainel e = fEscolheStatus({CmbProcesso->currentIndex(), CmbStatus->currentIndex(), 0},
                                           CmbStatus->currentIndex());
    CmbProcesso->setCurrentIndex(e.processo);
    pHabilita();
}

void TFrmeSocial_Painel::CmbProcessoChange()
{
    const int processo = CmbProcesso->currentIndex();
    if (processo > 0 && processo != m_processoLembrado) {
        pCarregaRespostas(CmbRespostaLote, processo);
        m_processoLembrado = processo;
    }
    const EscolhaPainel e = fEscolheProcesso({processo, CmbStatus->currentIndex(), 0}, processo);
    CmbStatus->setCurrentIndex(e.status);
    if (processo > 0)
        CmbRespostaEvento->setCurrentIndex(-1);
    pHabilita();
}

void TFrmeSocial_Painel::EdID_ClienteExit()
{
    const QString codigo = EdID_Cliente->text().trimmed();
    if (codigo == m_codigoLembrado)
        return;
    m_codigoLembrado = codigo;
    if (codigo.isEmpty()) {
        EdNome_Cliente->clear();
        return;
    }
    // An employer is a client with eSocial switched on (the server's filter).
    ClientDataSet* tmp = DM1->CdsClientes;
    const auto fecha = qScopeGuard([tmp] { tmp->Close(); });
    tmp->Close();
    fSetPesquisaModulo(24, QStringLiteral("ID_Pessoa"), tpExata, FiltroPesquisa{QStringLiteral("EmpregadoreSocial"), 0});
    tmp->FetchParams();
    if (Param* valor = tmp->params().FindParam(QStringLiteral("Pesq_Valor")))
        valor->value = codigo;
    fAbrePaginas(tmp, 1);
    if (!tmp->Active() || tmp->IsEmpty()) {
        EdNome_Cliente->clear();
        m_codigoLembrado.clear();
        EdID_Cliente->setFocus();
        MsgBoxAbort(QStringLiteral("Código não encontrado. Favor digitar novamente!"));
    }
    EdNome_Cliente->setText(nomeEmpregador(tmp));
}

void TFrmeSocial_Painel::LbPesqClienteClick()
{
    ClientDataSet* clientes = DM1->CdsClientes;
    const auto fecha = qScopeGuard([clientes] { clientes->Close(); });
    if (fPesquisar(24, clientes, FiltroPesquisa{QStringLiteral("EmpregadoreSocial"), 0}, QStringLiteral("Nome"),
                   QStringLiteral("Empregador"), 0, 1, 1)
        != mrOk)
        return;
    EdID_Cliente->setText(QString::number(fInteiroCampo(clientes, "ID_Pessoa")));
    m_codigoLembrado = EdID_Cliente->text();
    EdNome_Cliente->setText(nomeEmpregador(clientes));
}

FiltroPainel TFrmeSocial_Painel::Filtro() const
{
    FiltroPainel f;
    if (CmbClientes->isVisibleTo(this) || DM1->SQLConnQRTN->Tag() == 2)
        f.cliente = CmbClientes->currentIndex() >= 0 ? CmbClientes->currentData().toInt() : 0;
    else if (!EdID_Cliente->text().trimmed().isEmpty() && !EdNome_Cliente->text().trimmed().isEmpty())
        f.cliente = EdID_Cliente->text().trimmed().toInt();
    f.codEvento = fCodigoEventoPainel(CmbEvento->currentIndex());
    f.processo = CmbProcesso->currentIndex();
    f.status = CmbStatus->currentIndex();
    f.respostaEvento = CmbRespostaEvento->currentIndex() >= 0 ? CmbRespostaEvento->currentData().toInt() : 0;
    f.respostaLote = CmbRespostaLote->currentIndex() >= 0 ? CmbRespostaLote->currentData().toInt() : 0;
    f.tipoData = CmbTipoData->currentIndex();
    f.inicial = DtpInicial->date();
    f.final = DtpFinal->date();
    f.ambiente = CmbAmbiente->currentIndex();
    f.aplicacao = CmbAplicacao->currentIndex();
    return f;
}

void TFrmeSocial_Painel::BtnPesquisarClick()
{
    if (!m_aberto) {
        m_aberto = true;
        BtnPesquisar->setText(QStringLiteral("Pesquisar"));
        pHabilita();
        return;
    }
    const FiltroPainel f = Filtro();
    if (!fPeriodoPainelValido(f.inicial, f.final)) {
        DtpInicial->setFocus();
        MsgBoxAbort(fMsgPeriodoPainel());
    }
    CursorEspera espera;
    DataPacket linhas = TDMFuncionariosClient(DM1->SQLConn)
                            .fPesq_eSocialPainel(f.cliente, f.codEvento, qint16(f.processo), qint16(f.status),
                                                 f.respostaEvento, f.respostaLote, qint16(f.tipoData),
                                                 f.inicial.startOfDay(), f.final.startOfDay(), qint16(f.ambiente),
                                                 qint16(f.aplicacao))
                            .decode();
    CdsEveSocial->Close();
    CdsEveSocial->ClearFields();
    CdsEveSocial->SetData(std::move(linhas));
    pColunas();
    m_aberto = false;
    BtnPesquisar->setText(QStringLiteral("Nova Pesquisa"));
    pHabilita();
}

void TFrmeSocial_Painel::pColunas()
{
    if (CdsEveSocial->FieldCount() == 0)
        return;
    QStringList campos;
    QStringList titulos;
    for (const auto& [campo, titulo] : kColunas) {
        if (CdsEveSocial->FindField(QString::fromLatin1(campo))) {
            campos << QString::fromLatin1(campo);
            titulos << QString::fromUtf8(titulo);
        }
    }
    if (Field* cpf = CdsEveSocial->FindField(QStringLiteral("CPF_Trabalhador")))
        cpf->SetEditMask(QStringLiteral("999.999.999-99;0; "));
    for (const auto& [campo, largura] : {std::pair{"nrRecibo", 24}, {"Nome_Empregador", 30}, {"Nome_Trabalhador", 30},
                                         {"descResposta", 30}}) {
        if (Field* f = CdsEveSocial->FindField(QString::fromLatin1(campo)))
            f->SetDisplayWidth(largura);
    }
    DBGridEveSocial->SetColumns(campos, titulos);
    auto* icone = new IconeXML(DBGridEveSocial);
    for (const char* c : {"visEvento_XML", "visProtocolo_XML", "visRetorno_XML"}) {
        const int coluna = DBGridEveSocial->ColumnOf(QString::fromLatin1(c));
        if (coluna >= 0)
            DBGridEveSocial->setItemDelegateForColumn(coluna, icone);
    }
}

void TFrmeSocial_Painel::DBGridEveSocialCellClick(int iColuna)
{
    if (!CdsEveSocial->Active() || CdsEveSocial->IsEmpty())
        return;
    const Field* coluna = DBGridEveSocial->ColumnField(iColuna);
    const int documento = coluna ? documentoDaColuna(coluna->FieldName()) : 0;
    if (documento == 0 || coluna->AsInteger() != 1)
        return;
    CursorEspera espera;
    const int evento = fInteiroCampo(CdsEveSocial, "ID_EveSocial");
    const QByteArray xml = TDMFuncionariosClient(DM1->SQLConn).fXML_eSocialPainel(evento, qint16(documento));
    if (xml.isEmpty())
        return;
    pAbreArquivoBytes(fDirTemp() + fArquivoXML(DocumentoXML(documento - 1), evento), xml);
}

void TFrmeSocial_Painel::DBGridEveSocialDblClick()
{
    if (!CdsEveSocial->Active() || CdsEveSocial->IsEmpty())
        return;
    TFrmeSocial_Eventos editor(this);
    ClientDataSet* ev = DM1->CdseSocial_Eventos;
    const auto fecha = qScopeGuard([ev] {
        ev->Close();
        ev->SetTag(0);
    });
    ev->Close();
    if (ev->params().isEmpty())
        ev->FetchParams();
    ev->ParamByName(QStringLiteral("ID_EveSocial")).value = fInteiroCampo(CdsEveSocial, "ID_EveSocial");
    ev->ParamByName(QStringLiteral("ID_RegFilho")).value = 0;
    ev->ParamByName(QStringLiteral("codEvento")).value = 0;
    ev->ParamByName(QStringLiteral("ID_Registro")).value = 0;
    ev->Open();
    if (ev->IsEmpty())
        return;
    ev->SetTag(0);
    if (ShowModal(&editor) != mrOk)
        return;
    // What the editor stored shows in the row without a new search.
    CdsEveSocial->Edit();
    CdsEveSocial->FieldByName(QStringLiteral("Status"))->SetValue(ev->FieldByName(QStringLiteral("Status"))->Value());
    CdsEveSocial->FieldByName(QStringLiteral("Dsc_Status"))->SetAsString(editor.CmbStatus->currentText());
    CdsEveSocial->Post();
}

} // namespace vemo

#include "moc_UeSocial_Painel.cpp"
