#include "UCaixaRecepcao.h"

#include "UCaixaRecepcaoPgto.h"
#include "UCta_ReceberComum.h"

#include "core/UArquivos.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UPacotes.h"
#include "core/UPermissao.h"
#include "core/UServerClasses.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace vemo {

using namespace finance;

namespace {

struct OpcaoPesquisa {
    const char* sTexto;
    const char* sCampo;
    const char* sColuna;
};

const QList<OpcaoPesquisa>& opcoes(int iPagina)
{
    static const QList<OpcaoPesquisa> caixa = {{"Número de Atendimento", "ID_Atendimento", "Nº Atend."},
                                               {"Senha de Atendimento", "Cod_Senha", "Senha"},
                                               {"Nome do Funcionário", "Nome_Funcionario", "Funcionário"}};
    static const QList<OpcaoPesquisa> recibos = {{"Número do Recibo", "ID_Recibo", "Nº Recibo"},
                                                 {"Número de Atendimento", "ID_Atendimento", "Nº Atend."},
                                                 {"Senha de Atendimento", "Cod_Senha", "Senha"},
                                                 {"Nome do Funcionário", "Nome_Funcionario", "Funcionário"}};
    return iPagina == 0 ? caixa : recibos;
}

// The receipt's state drawn as its picture in the status column (whose
// calculated field carries Situacao): issued or cancelled.
class StatusDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QStyleOptionViewItem vazio = o;
        initStyleOption(&vazio, i);
        vazio.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &vazio, p);
        const QVariant s = i.data(Qt::EditRole);
        if (!s.isValid() || s.isNull() || s.toString().isEmpty())
            return;
        const QIcon icone = QApplication::style()->standardIcon(s.toInt() == 0 ? QStyle::SP_DialogApplyButton
                                                                                : QStyle::SP_DialogCancelButton);
        const int lado = qMin(16, o.rect.height() - 2);
        icone.paint(p, QRect(o.rect.center().x() - lado / 2, o.rect.center().y() - lado / 2, lado, lado));
    }
};

QLineEdit* somenteLeitura(QWidget* pai, const char* nome)
{
    auto* e = MakeNamed<QLineEdit>(pai, nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

TFrmCaixaRecepcao::TFrmCaixaRecepcao(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCaixaRecepcao"));
    SetCaption(QStringLiteral("Vemo® q5 - Caixa Recepção"));

    CdsCaixaRecepcao = fConjuntoForm(this, "CdsCaixaRecepcao");
    for (const char* c : {"ID_Atendimento", "ID_Cliente", "ID_Funcionario", "ID_Local", "Tipo_Exame", "Cod_Senha",
                          "Atendimento", "Nome_Cliente", "Cod_Cliente", "Nome_Funcionario", "Nome_Estab", "Cod_Estab",
                          "Dsc_Amb", "codAmb", "Dsc_Cargo", "Cod_Cargo", "Vlr_Total"})
        CdsCaixaRecepcao->AddField(QString::fromLatin1(c), FieldType::Unknown);
    CdsPed_CaixaDia = fConjuntoForm(this, "CdsPed_CaixaDia");
    CdsPed_CaixaDia->SetRemoteServer(DM1->DMComercial);
    CdsPed_CaixaDia->SetProviderName(QStringLiteral("DspPed_CaixaDia"));
    for (const char* c :
         {"ID_Empresa", "ID_Pedido", "ID_Atendimento", "ID_Recibo", "Tipo_Pgto", "Cheq_Banco", "Cheq_Numero",
          "Cartao_Bandeira", "Cartao_Operadora", "Cartao_Pgto", "Cartao_Parcelas", "Cartao_Aut", "Vlr_Total", "Dta_Cad",
          "Hora_Cad", "ID_Funcionario", "ID_Local", "Tipo_Exame", "Cod_Senha", "Atendimento", "Nome_Cliente",
          "Cod_Cliente", "Nome_Funcionario", "Nome_Estab", "Cod_Estab", "Dsc_Amb", "codAmb", "Dsc_Cargo", "Cod_Cargo",
          "Usuario_Cad", "Usuario_Canc", "Situacao", "Tipo_Fatura", "ID_Usu_Canc", "Dta_Canc"})
        CdsPed_CaixaDia->AddField(QString::fromLatin1(c), FieldType::Unknown);
    for (ClientDataSet* c : {CdsCaixaRecepcao, CdsPed_CaixaDia}) {
        c->AddField(QStringLiteral("Tipo_ExameCalc"), FieldType::String, 18, FieldKind::Calculated)
            ->SetDisplayLabel(QStringLiteral("Tipo"));
        c->FieldByName(QStringLiteral("Vlr_Total"))->SetDisplayFormat(QStringLiteral("#,##0.00"));
    }
    CdsPed_CaixaDia->AddField(QStringLiteral("Tipo_PgtoCalc"), FieldType::String, 8, FieldKind::Calculated)
        ->SetDisplayLabel(QStringLiteral("Pagamento"));
    CdsPed_CaixaDia->AddField(QStringLiteral("SituacaoCalc"), FieldType::SmallInt, 0, FieldKind::Calculated)
        ->SetDisplayLabel(QStringLiteral("Status"));
    CdsCaixaRecepcao->OnCalcFields = [](ClientDataSet& d) {
        d.FieldByName(QStringLiteral("Tipo_ExameCalc"))
            ->SetAsString(fTipoExameCaixa(d.FieldByName(QStringLiteral("Tipo_Exame"))->AsInteger()));
    };
    CdsPed_CaixaDia->OnCalcFields = [this](ClientDataSet& d) {
        d.FieldByName(QStringLiteral("Tipo_ExameCalc"))
            ->SetAsString(fTipoExameCaixa(d.FieldByName(QStringLiteral("Tipo_Exame"))->AsInteger()));
        const Field* situacao = d.FieldByName(QStringLiteral("Situacao"));
        d.FieldByName(QStringLiteral("SituacaoCalc"))
            ->SetValue(situacao->IsNull() ? QVariant() : QVariant(situacao->AsInteger()));
        if (PgCCaixaRecepcao->currentIndex() == 1)
            d.FieldByName(QStringLiteral("Tipo_PgtoCalc"))
                ->SetAsString(fTipoPgtoCaixa(d.FieldByName(QStringLiteral("Tipo_Pgto"))->AsInteger()));
    };
    CdsCaixaRecepcao->AfterScroll = [this](ClientDataSet&) {
        if (m_bCarregando)
            return;
        pLimpaDetalhes();
        pPreencheDetalhes();
    };
    CdsPed_CaixaDia->AfterScroll = [this](ClientDataSet&) {
        if (!m_bCarregando)
            pHabBotoesRecibo();
    };
    DsGrade = new DataSource(CdsCaixaRecepcao, this);

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    Image_Icone_Q5 = MakeLabel(this, "Image_Icone_Q5", QString());
    Image_Icone_Q5->setFixedSize(48, 48);
    Image_Icone_Q5->setScaledContents(true);
    topo->addWidget(Image_Icone_Q5);
    auto* titulo = fTituloJanela(this, QStringLiteral("Caixa da Recepção"));
    titulo->setObjectName(QStringLiteral("LbCaixaRecepcao"));
    topo->addWidget(titulo);
    topo->addStretch(1);
    LbUnid_Atendimento = MakeLabel(this, "LbUnid_Atendimento", QString());
    topo->addWidget(LbUnid_Atendimento);
    raiz->addLayout(topo);

    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(new QLabel(QStringLiteral("Pesquisar por"), this));
    CmbOrdem = MakeNamed<QComboBox>(this, "CmbOrdem");
    CmbOrdem->setMinimumWidth(200);
    pesquisa->addWidget(CmbOrdem);
    EdTextoPesquisa = MakeNamed<QLineEdit>(this, "EdTextoPesquisa");
    pesquisa->addWidget(EdTextoPesquisa, 1);
    EdTextoPesquisa->installEventFilter(this);
    raiz->addLayout(pesquisa);
    QObject* teclas = fFiltroTeclasCaixa(this);
    CmbOrdem->installEventFilter(teclas);

    PgCCaixaRecepcao = MakeNamed<QTabWidget>(this, "PgCCaixaRecepcao");
    raiz->addWidget(PgCCaixaRecepcao, 1);

    // "Caixa Recepção".
    auto* p1 = new QWidget(PgCCaixaRecepcao);
    p1->setObjectName(QStringLiteral("TbsCaixaRecepcao"));
    auto* l1 = new QHBoxLayout(p1);
    DBGridCaixa = MakeNamed<DBGrid>(p1, "DBGridCaixa");
    DBGridCaixa->SetReadOnly(true);
    DBGridCaixa->installEventFilter(teclas);
    l1->addWidget(DBGridCaixa, 3);
    auto* detalhe = new QGroupBox(QStringLiteral("Detalhes do Atendimento"), p1);
    auto* gd = new QGridLayout(detalhe);
    int linha = 0;
    for (auto [rotulo, campo, nome] :
         {std::tuple{"Empresa", &EdEmpresa, "EdEmpresa"}, std::tuple{"Funcionário", &EdFuncionario, "EdFuncionario"},
          std::tuple{"Tipo de Exame", &EdTipo_Exame, "EdTipo_Exame"},
          std::tuple{"Atendimento", &EdAtendimento, "EdAtendimento"},
          std::tuple{"Estabelecimento", &EdEstabelecimento, "EdEstabelecimento"},
          std::tuple{"Ambiente de Trabalho", &EdAmbiente, "EdAmbiente"}, std::tuple{"Cargo", &EdCargo, "EdCargo"}}) {
        gd->addWidget(new QLabel(QString::fromUtf8(rotulo), detalhe), linha++, 0);
        *campo = somenteLeitura(detalhe, nome);
        gd->addWidget(*campo, linha++, 0);
    }
    gd->setRowStretch(linha++, 1);
    auto* b1 = new QHBoxLayout;
    BtnAtualizarCaixa = MakeButton(detalhe, "BtnAtualizarCaixa", QStringLiteral("Atualizar Caixa"));
    BtnReciboPgto = MakeButton(detalhe, "BtnReciboPgto", QStringLiteral("Pagamento"));
    b1->addWidget(BtnAtualizarCaixa);
    b1->addWidget(BtnReciboPgto);
    gd->addLayout(b1, linha, 0);
    detalhe->setMinimumWidth(380);
    l1->addWidget(detalhe, 2);
    PgCCaixaRecepcao->addTab(p1, QStringLiteral("Caixa Recepção"));

    // "Movimento do Caixa".
    auto* p2 = new QWidget(PgCCaixaRecepcao);
    p2->setObjectName(QStringLiteral("TbsMovimento"));
    auto* l2 = new QHBoxLayout(p2);
    auto* esquerda = new QVBoxLayout;
    MonthCalendar1 = MakeNamed<QCalendarWidget>(p2, "MonthCalendar1");
    MonthCalendar1->setGridVisible(true);
    MonthCalendar1->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    MonthCalendar1->setMaximumSize(340, 220);
    esquerda->addWidget(MonthCalendar1);
    auto* resumo = new QGroupBox(p2);
    auto* gr = new QGridLayout(resumo);
    LbResumo = MakeLabel(resumo, "LbResumo", QStringLiteral("Resumo do dia"));
    QFont fr = LbResumo->font();
    fr.setBold(true);
    LbResumo->setFont(fr);
    // The day's long date breaks into a second line rather than being cut.
    LbResumo->setWordWrap(true);
    gr->addWidget(LbResumo, 0, 0, 1, 3);
    gr->addWidget(new QLabel(QStringLiteral("Quantidade"), resumo), 1, 1);
    gr->addWidget(new QLabel(QStringLiteral("Valor"), resumo), 1, 2);
    const auto linhaResumo = [&](int l, const QString& r, QLineEdit*& qtd, const char* nq, QLineEdit*& vlr,
                                 const char* nv) {
        gr->addWidget(new QLabel(r, resumo), l, 0);
        qtd = somenteLeitura(resumo, nq);
        qtd->setAlignment(Qt::AlignRight);
        vlr = somenteLeitura(resumo, nv);
        vlr->setAlignment(Qt::AlignRight);
        gr->addWidget(qtd, l, 1);
        gr->addWidget(vlr, l, 2);
    };
    linhaResumo(2, QStringLiteral("Emitidos"), EdQtdEmitidos, "EdQtdEmitidos", EdVlrEmitidos, "EdVlrEmitidos");
    linhaResumo(3, QStringLiteral("Cancelados"), EdQtdCancelados, "EdQtdCancelados", EdVlrCancelados, "EdVlrCancelados");
    linhaResumo(4, QStringLiteral("Total"), EdQtdTotal, "EdQtdTotal", EdVlrTotal, "EdVlrTotal");
    resumo->setMaximumWidth(340);
    esquerda->addWidget(resumo);
    auto* legenda = new QHBoxLayout;
    for (auto [icone, texto] : {std::pair{QStyle::SP_DialogApplyButton, "Recebido"},
                                std::pair{QStyle::SP_DialogCancelButton, "Cancelado"}}) {
        auto* i = new QLabel(p2);
        i->setPixmap(QApplication::style()->standardIcon(icone).pixmap(16, 16));
        legenda->addWidget(i);
        legenda->addWidget(new QLabel(QString::fromUtf8(texto), p2));
    }
    legenda->addStretch(1);
    esquerda->addLayout(legenda);
    BtnReimp_Recibo = MakeButton(p2, "BtnReimp_Recibo", QStringLiteral("Reimprimir Recibo"));
    BtnCanc_Recibo = MakeButton(p2, "BtnCanc_Recibo", QStringLiteral("Cancelar Recibo"));
    BtnImp_Fechamento = MakeButton(p2, "BtnImp_Fechamento", QStringLiteral("Imprimir Fechamento"));
    for (QPushButton* b : {BtnReimp_Recibo, BtnCanc_Recibo, BtnImp_Fechamento})
        esquerda->addWidget(b);
    esquerda->addStretch(1);
    l2->addLayout(esquerda);
    auto* direita = new QVBoxLayout;
    DBGridRecibos = MakeNamed<DBGrid>(p2, "DBGridRecibos");
    DBGridRecibos->SetReadOnly(true);
    DBGridRecibos->installEventFilter(teclas);
    direita->addWidget(DBGridRecibos, 1);
    auto* auditoria = new QHBoxLayout;
    for (auto [rotulo, campo, nome] : {std::tuple{"Quem Incluiu", &DBEdUsuario_Cad, "DBEdUsuario_Cad"},
                                       std::tuple{"Quem Cancelou", &DBEdUsuario_Canc, "DBEdUsuario_Canc"},
                                       std::tuple{"Data", &DBEdDta_Canc, "DBEdDta_Canc"}}) {
        auditoria->addWidget(new QLabel(QString::fromUtf8(rotulo), p2));
        *campo = MakeNamed<DBEdit>(p2, nome);
        (*campo)->setReadOnly(true);
        auditoria->addWidget(*campo, 1);
    }
    direita->addLayout(auditoria);
    l2->addLayout(direita, 1);
    PgCCaixaRecepcao->addTab(p2, QStringLiteral("Movimento do Caixa"));

    connect(BtnAtualizarCaixa, &QPushButton::clicked, this, [this] { Guard([this] { BtnAtualizarCaixaClick(); }); });
    connect(BtnReciboPgto, &QPushButton::clicked, this, [this] { Guard([this] { BtnReciboPgtoClick(); }); });
    connect(BtnReimp_Recibo, &QPushButton::clicked, this, [this] { Guard([this] { BtnReimp_ReciboClick(); }); });
    connect(BtnCanc_Recibo, &QPushButton::clicked, this, [this] { Guard([this] { BtnCanc_ReciboClick(); }); });
    connect(BtnImp_Fechamento, &QPushButton::clicked, this, [this] { Guard([this] { BtnImp_FechamentoClick(); }); });
    connect(PgCCaixaRecepcao, &QTabWidget::currentChanged, this,
            [this](int i) { Guard([this, i] { PgCCaixaRecepcaoChange(i); }); });
    connect(MonthCalendar1, &QCalendarWidget::clicked, this,
            [this](const QDate& d) { Guard([this, d] { MonthCalendar1Click(d); }); });
    connect(CmbOrdem, &QComboBox::currentIndexChanged, this, [this](int i) { Guard([this, i] { CmbOrdemChange(i); }); });
    connect(EdTextoPesquisa, &QLineEdit::textEdited, this,
            [this](const QString& t) { Guard([this, t] { EdTextoPesquisaChange(t); }); });
    resize(1360, kMaxFormHeight);
}

QString TFrmCaixaRecepcao::EmpresaLogada() const
{
    return DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsString();
}

ClientDataSet* TFrmCaixaRecepcao::ListaPagina() const
{
    return PgCCaixaRecepcao->currentIndex() == 0 ? CdsCaixaRecepcao : CdsPed_CaixaDia;
}

// The search text of a number field takes digits and the decimal comma.
bool TFrmCaixaRecepcao::eventFilter(QObject* o, QEvent* e)
{
    if (o == EdTextoPesquisa && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const QString texto = k->text();
        if (texto.size() == 1 && (texto.at(0).isPrint() || texto.at(0) == u'\b')) {
            const QChar c = fTeclaPesquisaCaixa(CmbOrdem->currentIndex(), texto.at(0));
            if (c.isNull())
                return true;
            if (c != texto.at(0)) {
                EdTextoPesquisa->insert(QString(c));
                Guard([this] { EdTextoPesquisaChange(EdTextoPesquisa->text()); });
                return true;
            }
        }
    }
    return FormBase::eventFilter(o, e);
}

void TFrmCaixaRecepcao::FormShow()
{
    LoadPNGImage(QStringLiteral("PngIcone_Q5"), Image_Icone_Q5);
    LbUnid_Atendimento->setText(QStringLiteral("Unidade de Atendimento: ")
                                + DM1->CdsEmpConn->FieldByName(QStringLiteral("Nome"))->AsString());
    PgCCaixaRecepcaoChange(0);
    BtnAtualizarCaixaClick();
    DBGridCaixa->setFocus();
}

void TFrmCaixaRecepcao::FormClose()
{
    if (CdsCaixaRecepcao->Active())
        CdsCaixaRecepcao->Close();
    CdsPed_CaixaDia->Close();
}

void TFrmCaixaRecepcao::BtnAtualizarCaixaClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CdsCaixaRecepcao->DisableControls();
    const auto fim = qScopeGuard([this] {
        CdsCaixaRecepcao->EnableControls();
        BtnReciboPgto->setEnabled(CdsCaixaRecepcao->Active() && !CdsCaixaRecepcao->IsEmpty());
        QApplication::restoreOverrideCursor();
    });
    m_bCarregando = true;
    const auto carregado = qScopeGuard([this] { m_bCarregando = false; });
    CdsCaixaRecepcao->SetData(
        TDMComercialClient(DM1->SQLConn).fAbri_CaixaRecepcao(EmpresaLogada().toInt()).decode());
    CdsCaixaRecepcao->SetIndexFieldNames(
        QString::fromLatin1(opcoes(0).value(qMax(0, PgCCaixaRecepcao->currentIndex() == 0 ? CmbOrdem->currentIndex() : 0)).sCampo));
    CdsCaixaRecepcao->First();
    m_bCarregando = false;
    pLimpaDetalhes();
    pPreencheDetalhes();
}

void TFrmCaixaRecepcao::pLimpaDetalhes()
{
    for (QLineEdit* e : {EdEmpresa, EdFuncionario, EdTipo_Exame, EdAtendimento, EdEstabelecimento, EdAmbiente, EdCargo})
        e->clear();
}

void TFrmCaixaRecepcao::pPreencheDetalhes()
{
    ClientDataSet* c = CdsCaixaRecepcao;
    if (!c->Active() || c->IsEmpty())
        return;
    const auto v = [c](const char* campo) { return c->FieldByName(QString::fromLatin1(campo))->AsString(); };
    EdEmpresa->setText(v("Nome_Cliente"));
    EdFuncionario->setText(v("Nome_Funcionario"));
    EdTipo_Exame->setText(v("Tipo_ExameCalc"));
    EdAtendimento->setText(c->FieldByName(QStringLiteral("Atendimento"))->AsInteger() == 1 ? QStringLiteral("Avulso")
                                                                                          : QStringLiteral("Contrato"));
    EdEstabelecimento->setText(c->FieldByName(QStringLiteral("ID_Local"))->AsInteger() != 0
                                   ? v("Nome_Estab") + QStringLiteral(" (") + v("Cod_Estab") + u')'
                                   : v("Nome_Cliente") + QStringLiteral(" (0)"));
    EdAmbiente->setText(v("Dsc_Amb") + QStringLiteral(" (") + v("codAmb") + u')');
    EdCargo->setText(v("Dsc_Cargo") + QStringLiteral(" (") + v("Cod_Cargo") + u')');
}

void TFrmCaixaRecepcao::BtnReciboPgtoClick()
{
    ClientDataSet* c = CdsCaixaRecepcao;
    if (!c->Active() || c->IsEmpty())
        return;
    AtendimentoCaixa a;
    a.iID_Atendimento = c->FieldByName(QStringLiteral("ID_Atendimento"))->AsInteger();
    a.iID_Cliente = c->FieldByName(QStringLiteral("ID_Cliente"))->AsInteger();
    a.iID_Local = c->FieldByName(QStringLiteral("ID_Local"))->AsInteger();
    a.sCod_Senha = c->FieldByName(QStringLiteral("Cod_Senha"))->AsString();
    a.vTotal = c->FieldByName(QStringLiteral("Vlr_Total"))->AsCurrency();
    a.sEmpresa = EdEmpresa->text();
    a.sFuncionario = EdFuncionario->text();
    a.sTipoExame = EdTipo_Exame->text();
    a.sAtendimento = EdAtendimento->text();
    auto dialogo = std::make_unique<TFrmCaixaRecepcaoPgto>(a, c, this);
    const auto fim = qScopeGuard([this] {
        pLimpaDetalhes();
        if (CdsCaixaRecepcao->Active() && !CdsCaixaRecepcao->IsEmpty())
            pPreencheDetalhes();
        BtnReciboPgto->setEnabled(CdsCaixaRecepcao->Active() && !CdsCaixaRecepcao->IsEmpty());
    });
    ShowModal(dialogo.get());
}

void TFrmCaixaRecepcao::PgCCaixaRecepcaoChange(int iPagina)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto fim = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    CdsPed_CaixaDia->Close();
    EdTextoPesquisa->clear();
    {
        const QSignalBlocker b(CmbOrdem);
        CmbOrdem->clear();
        for (const OpcaoPesquisa& o : opcoes(iPagina))
            CmbOrdem->addItem(QString::fromUtf8(o.sTexto));
    }
    if (iPagina == 0) {
        for (DBEdit* e : {DBEdUsuario_Cad, DBEdUsuario_Canc, DBEdDta_Canc})
            e->setDataSource(nullptr);
        DsGrade->SetDataSet(CdsCaixaRecepcao);
        DBGridCaixa->setDataSource(DsGrade);
        DBGridCaixa->SetColumns({QStringLiteral("ID_Atendimento"), QStringLiteral("Cod_Senha"),
                                 QStringLiteral("Nome_Funcionario"), QStringLiteral("Tipo_ExameCalc"),
                                 QStringLiteral("Vlr_Total")},
                                {QStringLiteral("Nº Atend."), QStringLiteral("Senha"), QStringLiteral("Funcionário"),
                                 QStringLiteral("Tipo"), QStringLiteral("Valor")});
        if (CdsCaixaRecepcao->Active())
            CdsCaixaRecepcao->SetIndexFieldNames(QStringLiteral("ID_Atendimento"));
        CmbOrdem->setCurrentIndex(0);
        return;
    }
    if (!m_dTrabalho.isValid()) {
        m_bCancelar = fPermissao(4, 327, 1, nivRecurso, opAcesso, false, false);
        m_bFechamento = fPermissao(4, 327, 2, nivRecurso, opAcesso, false, false);
        m_dTrabalho = fDtaDBServer().date();
        MonthCalendar1->setMaximumDate(m_dTrabalho);
        MonthCalendar1->setSelectedDate(m_dTrabalho);
        m_dDta_Grade = m_dTrabalho;
        LbResumo->setText(QStringLiteral("Resumo do dia - ") + QLocale(QLocale::Portuguese, QLocale::Brazil)
                                                                   .toString(m_dDta_Grade, QLocale::LongFormat));
    }
    pCarregaMovimentoDia();
    DsGrade->SetDataSet(CdsPed_CaixaDia);
    DBGridRecibos->setDataSource(DsGrade);
    DBGridRecibos->SetColumns({QStringLiteral("ID_Recibo"), QStringLiteral("ID_Atendimento"), QStringLiteral("Cod_Senha"),
                               QStringLiteral("Nome_Funcionario"), QStringLiteral("Tipo_PgtoCalc"),
                               QStringLiteral("Vlr_Total"), QStringLiteral("SituacaoCalc")},
                              {QStringLiteral("Nº Recibo"), QStringLiteral("Nº Atend."), QStringLiteral("Senha"),
                               QStringLiteral("Funcionário"), QStringLiteral("Pagamento"), QStringLiteral("Valor"),
                               QStringLiteral("Status")});
    DBGridRecibos->setItemDelegateForColumn(6, new StatusDelegate(DBGridRecibos));
    CdsPed_CaixaDia->SetIndexFieldNames(QStringLiteral("ID_Recibo"));
    CmbOrdem->setCurrentIndex(0);
    for (DBEdit* e : {DBEdUsuario_Cad, DBEdUsuario_Canc, DBEdDta_Canc})
        e->setDataSource(DsGrade);
    DBEdUsuario_Cad->setDataField(QStringLiteral("Usuario_Cad"));
    DBEdUsuario_Canc->setDataField(QStringLiteral("Usuario_Canc"));
    DBEdDta_Canc->setDataField(QStringLiteral("Dta_Canc"));
}

void TFrmCaixaRecepcao::MonthCalendar1Click(const QDate& d)
{
    LbResumo->setText(QStringLiteral("Resumo do dia - ")
                      + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(d, QLocale::LongFormat));
    m_dDta_Grade = d;
    pCarregaMovimentoDia();
}

void TFrmCaixaRecepcao::pCarregaMovimentoDia()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CdsPed_CaixaDia->DisableControls();
    const auto fim = qScopeGuard([this] {
        m_bCarregando = false;
        if (CdsPed_CaixaDia->Active())
            CdsPed_CaixaDia->First();
        CdsPed_CaixaDia->EnableControls();
        pMostraResumo();
        pHabBotoesRecibo();
        QApplication::restoreOverrideCursor();
    });
    m_resumo = ResumoCaixa();
    CdsPed_CaixaDia->Close();
    if (CdsPed_CaixaDia->params().isEmpty())
        CdsPed_CaixaDia->FetchParams();
    CdsPed_CaixaDia->ParamByName(QStringLiteral("ID_Empresa")).value = EmpresaLogada().toInt();
    CdsPed_CaixaDia->ParamByName(QStringLiteral("Dta_Cad")).value = m_dDta_Grade;
    CdsPed_CaixaDia->Open();
    m_bCarregando = true;
    QList<ReciboDia> recibos;
    for (CdsPed_CaixaDia->First(); !CdsPed_CaixaDia->Eof(); CdsPed_CaixaDia->Next())
        recibos.append({CdsPed_CaixaDia->FieldByName(QStringLiteral("Situacao"))->AsInteger(),
                        fCentavos(CdsPed_CaixaDia->FieldByName(QStringLiteral("Vlr_Total"))->AsCurrency())});
    m_resumo = fResumoCaixa(recibos);
}

void TFrmCaixaRecepcao::pMostraResumo()
{
    EdQtdEmitidos->setText(QString::number(m_resumo.iQtdEmitidos));
    EdVlrEmitidos->setText(fMoedaCaixa(m_resumo.iVlrEmitidos));
    EdQtdCancelados->setText(QString::number(m_resumo.iQtdCancelados));
    EdVlrCancelados->setText(fMoedaCaixa(m_resumo.iVlrCancelados));
    EdQtdTotal->setText(QString::number(m_resumo.iQtdTotal));
    EdVlrTotal->setText(fMoedaCaixa(m_resumo.iVlrTotal));
}

void TFrmCaixaRecepcao::pHabBotoesRecibo()
{
    ClientDataSet* c = CdsPed_CaixaDia;
    const bool dados = c->Active() && !c->IsEmpty();
    BtnReimp_Recibo->setEnabled(dados && !c->FieldByName(QStringLiteral("Situacao"))->IsNull()
                                && c->FieldByName(QStringLiteral("Situacao"))->AsInteger() == 0);
    BtnCanc_Recibo->setEnabled(BtnReimp_Recibo->isEnabled() && m_bCancelar);
    BtnImp_Fechamento->setEnabled(dados && m_bFechamento);
}

void TFrmCaixaRecepcao::BtnReimp_ReciboClick()
{
    pExecutaPacote(QStringLiteral("rpt_cash_receipt.bpl"), QStringLiteral("TQRFrm_ReciboCaixa"),
                   QStringLiteral("QuickRep1"),
                   EmpresaLogada() + u';' + CdsPed_CaixaDia->FieldByName(QStringLiteral("ID_Pedido"))->AsString() + u';',
                   2, 0);
}

void TFrmCaixaRecepcao::BtnCanc_ReciboClick()
{
    if (!Confirma(QStringLiteral("Deseja realmente cancelar este recibo?")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto fim = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        pHabBotoesRecibo();
    });
    ClientDataSet* c = CdsPed_CaixaDia;
    const qint64 valor = fCentavos(c->FieldByName(QStringLiteral("Vlr_Total"))->AsCurrency());
    c->Edit();
    c->FieldByName(QStringLiteral("Situacao"))->SetAsInteger(1);
    c->FieldByName(QStringLiteral("ID_Usu_Canc"))->SetAsInteger(fIDUsuarioLogado());
    c->FieldByName(QStringLiteral("Dta_Canc"))->SetValue(m_dTrabalho);
    c->Post();
    if (c->ApplyUpdates(0) > 0)
        return;
    // The server recorded who cancelled; the row shows it without a reload.
    if (const Field* login = DM1->CdsUsuConn->FindField(QStringLiteral("Usuario"))) {
        c->Edit();
        c->FieldByName(QStringLiteral("Usuario_Canc"))->SetAsString(login->AsString());
        c->Post();
        c->MergeChangeLog();
    }
    pCancelaNoResumo(m_resumo, valor);
    pMostraResumo();
}

void TFrmCaixaRecepcao::BtnImp_FechamentoClick()
{
    pExecutaPacote(QStringLiteral("rpt_cash_closing.bpl"), QStringLiteral("TQRFrm_FechaCaixa"),
                   QStringLiteral("QuickRep1"),
                   EmpresaLogada() + u';' + MonthCalendar1->selectedDate().toString(QStringLiteral("dd/MM/yyyy")) + u';',
                   2, 0);
}

void TFrmCaixaRecepcao::CmbOrdemChange(int iOpcao)
{
    if (iOpcao < 0)
        return;
    const int pagina = PgCCaixaRecepcao->currentIndex();
    const OpcaoPesquisa o = opcoes(pagina).value(iOpcao);
    EdTextoPesquisa->clear();
    ClientDataSet* c = ListaPagina();
    if (c->Active())
        c->SetIndexFieldNames(QString::fromLatin1(o.sCampo));
    if (CmbOrdem->hasFocus()) {
        DBGrid* g = pagina == 0 ? DBGridCaixa : DBGridRecibos;
        const int coluna = g->ColumnOf(QString::fromLatin1(o.sCampo));
        if (coluna >= 0 && g->model())
            g->setCurrentIndex(g->model()->index(qMax(0, g->currentIndex().row()), coluna));
    }
}

void TFrmCaixaRecepcao::EdTextoPesquisaChange(const QString& sTexto)
{
    ClientDataSet* c = ListaPagina();
    if (!c->Active() || c->IsEmpty() || sTexto.isEmpty())
        return;
    const OpcaoPesquisa o = opcoes(PgCCaixaRecepcao->currentIndex()).value(CmbOrdem->currentIndex());
    const QString campo = QString::fromLatin1(o.sCampo);
    if (!campo.startsWith(QStringLiteral("ID_"))) {
        c->FindNearest({sTexto});
        return;
    }
    if (const std::optional<qint64> n = fNumeroPesquisaCaixa(sTexto))
        c->FindNearest({*n});
}

} // namespace vemo

#include "moc_UCaixaRecepcao.cpp"
