#include "UPesquisa.h"

#include "UCamposModulos.h"
#include "UDM1.h"
#include "UFuncoes.h"
#include "UFuncoesForm.h"
#include "UManutencao.h"
#include "UModulos.h"
#include "UPermissao.h"
#include "UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

namespace {

// The value of a field in a row of the dataset's view; invalid when the
// dataset has no such field.
QVariant valorEm(const ClientDataSet& ds, int linha, const char* campo)
{
    const Field* f = ds.FindField(QString::fromLatin1(campo));
    return f ? ds.valueAt(linha, f->Index()) : QVariant();
}

bool nulo(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// A field's text in the row, as the rules compare it ("1", "0").
QString texto(const ClientDataSet& ds, int linha, const char* campo)
{
    const QVariant v = valorEm(ds, linha, campo);
    return nulo(v) ? QString() : v.toString();
}

const QString kExcluir = QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?");

// The menu group of a module's rights as the user's module cache holds it
// (the first check of the session fills the caches); the group of its
// main-window entry when the cache does not hold it.
qint16 fMenuDireito(qint16 iModulo)
{
    fPermissao(0, iModulo, 0, nivModulo, opConsultar, false, false);
    ClientDataSet* modulos = DM1->CdsUsu_Modulos;
    if (modulos->Active() && !modulos->IsEmpty() && modulos->Locate(QStringLiteral("ID_Modulo"), iModulo))
        return qint16(modulos->FieldByName(QStringLiteral("ID_Menu"))->AsInteger());
    return fMenuModulo(iModulo);
}

// The view right of a module. A module the user's module cache does not
// hold is refused, for a supervisor too and when the cache is empty.
bool fConsultaModulo(qint16 iModulo)
{
    const qint16 menu = fMenuDireito(iModulo);
    ClientDataSet* modulos = DM1->CdsUsu_Modulos;
    if (!modulos->Active() || modulos->IsEmpty() || !modulos->Locate(QStringLiteral("ID_Modulo"), iModulo))
        return false;
    return fPermissao(menu, iModulo, 0, nivModulo, opConsultar, false, false);
}

} // namespace

QVariant fCorCliente(const ClientDataSet& Cds, int iLinha)
{
    // A NULL reads as 0, as the integer fields of the rules read it.
    auto inteiro = [&](const char* campo) { return valorEm(Cds, iLinha, campo).toInt(); };
    if (Cds.FindField(QStringLiteral("Bloqueado")) && inteiro("Bloqueado") == 0)
        return clRed();
    if (inteiro("Atendimento") == 1)
        return clBlue();
    if (inteiro("Status_CC") == 1)
        return clMaroon();
    return {};
}

bool fStatusInativo(const ClientDataSet& Cds, int iLinha)
{
    return texto(Cds, iLinha, "Status") == QLatin1String("1");
}

QVariant fCorLinhaPesquisa(qint16 iModulo, const ClientDataSet& Cds, int iLinha)
{
    switch (iModulo) {
    case 24:
        return fCorCliente(Cds, iLinha);
    case 160:
    case 161:
        if (texto(Cds, iLinha, "Status") == QLatin1String("1"))
            return clGray();
        if (!nulo(valorEm(Cds, iLinha, "Dta_Demissao")))
            return clRed();
        if (texto(Cds, iLinha, "Afastado") == QLatin1String("0"))
            return clMaroon();
        if (texto(Cds, iLinha, "Obito") == QLatin1String("0"))
            return clPurple();
        if (texto(Cds, iLinha, "Cobrar") == QLatin1String("1"))
            return clBlue();
        return {};
    default:
        return fStatusInativo(Cds, iLinha) ? QVariant(clMedGray()) : QVariant();
    }
}

TFrmPesquisa::TFrmPesquisa(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmPesquisa"));
    SetCaption(QStringLiteral("Pesquisa"));

    LbPesquisarPor = MakeLabel(this, "LbPesquisarPor", QStringLiteral("Pesquisar por"));
    CmbDisplayLabel = MakeNamed<QComboBox>(this, "CmbDisplayLabel");
    CmbCampos = MakeNamed<QComboBox>(this, "CmbCampos");
    CmbCampos->setVisible(false);
    LbTipo_Pesquisa = MakeLabel(this, "LbTipo_Pesquisa", QStringLiteral("Tipo da Pesquisa"));
    CmbTipoPesquisa = MakeNamed<QComboBox>(this, "CmbTipoPesquisa");
    CmbTipoPesquisa->addItems(fItensTipoPesquisa());
    CmbTipoPesquisa->setCurrentIndex(tpQualquerParte);
    for (QComboBox* c : {CmbDisplayLabel, CmbCampos, CmbTipoPesquisa})
        pIgnoraDigitacao(c);
    LbPesquisa = MakeLabel(this, "LbPesquisa", QStringLiteral("Digite o que você gostaria de pesquisar"));
    EdTextoPesquisa = MakeNamed<QLineEdit>(this, "EdTextoPesquisa");
    BtnPesquisa = MakeButton(this, "BtnPesquisa", QStringLiteral("Pesquisa"));
    BtnPesquisa->setVisible(false);
    LbQtdeRegistros = MakeLabel(this, "LbQtdeRegistros", QStringLiteral("0 Registro(s)"));
    BtnIncluir = MakeButton(this, "BtnIncluir", QStringLiteral("&Incluir"));
    BtnEditar = MakeButton(this, "BtnEditar", QStringLiteral("&Editar"));
    BtnExcluir = MakeButton(this, "BtnExcluir", QStringLiteral("&Excluir"));
    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("Cancelar"));
    DsPesquisa = new DataSource(this);
    DsPesquisa->setObjectName(QStringLiteral("DsPesquisa"));
    DBGridPesquisa = MakeNamed<DBGrid>(this, "DBGridPesquisa");
    DBGridPesquisa->setDataSource(DsPesquisa);
    DBGridPesquisa->horizontalHeader()->setStretchLastSection(true);
    DBGridPesquisa->setWordWrap(false);
    DBGridPesquisa->verticalHeader()->setDefaultSectionSize(DBGridPesquisa->fontMetrics().height() + 8);

    auto* busca = new QGridLayout;
    busca->addWidget(LbPesquisarPor, 0, 0);
    busca->addWidget(LbTipo_Pesquisa, 0, 1);
    busca->addWidget(LbPesquisa, 0, 2);
    busca->addWidget(CmbDisplayLabel, 1, 0);
    busca->addWidget(CmbTipoPesquisa, 1, 1);
    busca->addWidget(EdTextoPesquisa, 1, 2);
    busca->setColumnStretch(2, 1);
    CmbDisplayLabel->setMinimumWidth(160);
    CmbTipoPesquisa->setMinimumWidth(180);
    auto* manutencao = new QHBoxLayout;
    manutencao->addWidget(BtnIncluir);
    manutencao->addWidget(BtnEditar);
    manutencao->addWidget(BtnExcluir);
    manutencao->addStretch(1);
    manutencao->addWidget(LbQtdeRegistros);
    auto* confirma = new QHBoxLayout;
    confirma->addStretch(1);
    confirma->addWidget(BtnOk);
    confirma->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(busca);
    layout->addLayout(manutencao);
    layout->addWidget(DBGridPesquisa, 1);
    layout->addLayout(confirma);
    resize(780, 480);

    DBGridPesquisa->SetRowColorCallback([this](int linha, int papel) -> QVariant {
        const ClientDataSet* ds = dataSet();
        if (papel != Qt::ForegroundRole || !ds)
            return {};
        return fCorLinhaPesquisa(qint16(Tag(this)), *ds, linha);
    });

    ConnectGuarded(BtnPesquisa, &QPushButton::clicked, this, [this] { BtnPesquisaClick(); });
    ConnectGuarded(EdTextoPesquisa, &QLineEdit::returnPressed, this, [this] { BtnPesquisaClick(); });
    ConnectGuarded(CmbDisplayLabel, &QComboBox::activated, this, [this] { CmbDisplayLabelChange(); });
    for (QPushButton* b : {BtnIncluir, BtnEditar, BtnExcluir})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { BtnIncluirClick(b); });
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    ConnectGuarded(DBGridPesquisa, &DBGrid::dblClicked, this, [this] { BtnOkClick(); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

ClientDataSet* TFrmPesquisa::dataSet() const
{
    return DsPesquisa->DataSet();
}

bool TFrmPesquisa::temLinhas() const
{
    const ClientDataSet* ds = dataSet();
    return ds && ds->Active() && !ds->IsEmpty();
}

void TFrmPesquisa::pSetPesquisaFrm()
{
    const QString campo = CmbCampos->itemText(CmbDisplayLabel->currentIndex());
    ClientDataSet* ds = dataSet();
    ds->Close();
    m_tipoMontado = -1;
    fSetPesquisaModulo(qint16(Tag(this)), campo, CmbTipoPesquisa->currentIndex(), Filtro);
    m_tipoMontado = CmbTipoPesquisa->currentIndex();
    ds->FetchParams();
}

void TFrmPesquisa::pHabBtnsManPesquisa()
{
    const ClientDataSet* ds = dataSet();
    BtnEditar->setEnabled(BtnIncluir->isEnabled() && temLinhas());
    BtnExcluir->setEnabled(BtnEditar->isEnabled());
    const int linhas = ds && ds->Active() ? ds->RecordCount() : 0;
    LbQtdeRegistros->setText(QString::number(linhas) + QStringLiteral(" Registro(s)"));
}

void TFrmPesquisa::BtnPesquisaClick()
{
    CursorEspera espera;
    SetTag(EdTextoPesquisa, 0);
    ClientDataSet* ds = dataSet();
    const qint16 modulo = qint16(ds->Tag());
    if (Tag(BtnPesquisa) == -1) {
        // The view right, decided once per dialog: the module's own, or that
        // of a module whose window picks its rows.
        bool permitido = fConsultaModulo(modulo);
        if (const Modulo* m = fModulo(modulo)) {
            for (const qint16 leitor : m->leitores)
                permitido = permitido || fConsultaModulo(leitor);
        }
        SetTag(BtnPesquisa, permitido ? 0 : 1);
    }
    if (Tag(BtnPesquisa) != 0)
        MsgBoxAbort(fMsgPermissao(fMenuDireito(modulo), modulo, 0, nivModulo, opConsultar));
    if (EdTextoPesquisa->text().isEmpty()) {
        EdTextoPesquisa->setFocus();
        MsgBoxAbort(QStringLiteral("Digite o que deseja pesquisar."));
    }
    const auto botoes = qScopeGuard([this] { pHabBtnsManPesquisa(); });
    // The kind is part of the search the server built: a changed kind
    // rebuilds it.
    if (CmbDisplayLabel->currentIndex() >= 0 && CmbTipoPesquisa->currentIndex() != m_tipoMontado)
        pSetPesquisaFrm();
    ds->Close();
    if (Param* valor = ds->params().FindParam(QStringLiteral("Pesq_Valor")))
        valor->value = EdTextoPesquisa->text();
    ds->Open();
    if (ds->IsEmpty() && !Filtro.semResultado.isEmpty())
        MsgBox(Filtro.semResultado);
}

void TFrmPesquisa::CmbDisplayLabelChange()
{
    pSetPesquisaFrm();
    pColunaPrimeiro(DBGridPesquisa, CmbDisplayLabel->currentText());
    // The text typed stays: the user searches it in the field now chosen.
    pHabBtnsManPesquisa();
}

namespace {

// The include of a catalogue from the search (an editor's picker among
// them): the insert right of the module searched, as its dataset asks it; a
// refusal names the rights editor's row and menu group.
void pDireitoInclusao(qint16 iModulo)
{
    const Modulo* m = fModulo(iModulo);
    const Modulo* dono = m && m->tipo == TipoModulo::Catalogo ? fModuloConjunto(m->cds.membro) : nullptr;
    if (!dono || dono->conjunto.regra != RegraDireitos::Direitos)
        return;
    const qint16 menu = qint16(dono->conjunto.grupo);
    if (!fPermissao(menu, iModulo, 0, nivModulo, opIncluir, false, false))
        MsgBoxAbort(fMsgPermissao(menu, iModulo, 0, nivModulo, opIncluir));
}

} // namespace

void TFrmPesquisa::BtnIncluirClick(QPushButton* Sender)
{
    const auto botoes = qScopeGuard([this] { pHabBtnsManPesquisa(); });
    if (windowTitle().endsWith(u'*'))
        MsgBoxAbort(QStringLiteral("Não é possível efetuar esta operação. Somente consulta."));
    const qint16 modulo = qint16(Tag(this));
    if (Sender == BtnIncluir) {
        pDireitoInclusao(modulo);
        pManutencaoModulo(modulo, acIncluir);
    } else if (temLinhas()) {
        if (Sender == BtnEditar)
            pManutencaoModulo(modulo, acEditar);
        else if (Confirma(kExcluir))
            pManutencaoModulo(modulo, acExcluir);
    }
}

void TFrmPesquisa::BtnOkClick()
{
    ClientDataSet* ds = dataSet();
    if (ds->Active() && ds->IsEditing())
        ds->Post();
    if (!temLinhas())
        return;
    const Bookmark atual = ds->GetBookmark();
    if (Tag(DBGridPesquisa) == 1) {
        if (!DBGridPesquisa->IsSelected(atual)) {
            const QModelIndex linha = DBGridPesquisa->model()->index(ds->RowOfBookmark(atual), 0);
            DBGridPesquisa->selectionModel()->select(linha, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        ClientDataSet* tmp = DM1->CdsTmp;
        tmp->Close();
        tmp->ClearFields();
        tmp->FieldDefs().clear();
        for (const auto& f : ds->Fields()) {
            FieldDef def = f->Def();
            def.required = false;
            tmp->FieldDefs().append(def);
        }
        tmp->CreateDataSet();
        QList<Bookmark> linhas = DBGridPesquisa->SelectedBookmarks();
        if (linhas.isEmpty())
            linhas << atual;
        ds->DisableControls();
        const auto restaura = qScopeGuard([ds, atual] {
            if (ds->BookmarkValid(atual))
                ds->GotoBookmark(atual);
            ds->EnableControls();
        });
        for (Bookmark b : linhas) {
            ds->GotoBookmark(b);
            tmp->Append();
            for (const auto& f : ds->Fields())
                tmp->FieldByName(f->FieldName())->SetValue(f->Value());
            tmp->Post();
        }
    }
    done(mrOk);
}

void pColunaPrimeiro(DBGrid* Grid, const QString& sRotulo)
{
    QHeaderView* cabecalho = Grid->horizontalHeader();
    for (int logico = 0; logico < cabecalho->count(); ++logico) {
        if (const Field* f = Grid->ColumnField(logico); f && f->DisplayLabel() == sRotulo) {
            cabecalho->moveSection(cabecalho->visualIndex(logico), 0);
            break;
        }
    }
}

int fPesquisar(qint16 iModulo, ClientDataSet* CdsPesquisa, const FiltroPesquisa& Filtro, const QString& sCampoPadrao,
               const QString& sCaption, qint16 iManutencao, qint16 iSemEdicao, qint16 iSelecaoUnica,
               const QString& sTexto)
{
    std::unique_ptr<TFrmPesquisa> frm;
    {
        CursorEspera espera;
        pCamposModulo(CdsPesquisa);
        frm = std::make_unique<TFrmPesquisa>();
        SetTag(frm.get(), iModulo);
        SetTag(frm->BtnPesquisa, CdsPesquisa->Tag() > 0 ? -1 : 0);
        frm->Filtro = Filtro;
        frm->DsPesquisa->SetDataSet(CdsPesquisa);

        frm->CmbDisplayLabel->clear();
        frm->CmbCampos->clear();
        frm->DBGridPesquisa->SetReadOnly(iSemEdicao != 0);
        if (iSelecaoUnica == 0) {
            frm->DBGridPesquisa->SetMultiSelect(true);
            SetTag(frm->DBGridPesquisa, 1);
        }
        for (const auto& f : CdsPesquisa->Fields()) {
            if (f->Tag() == 1) {
                frm->CmbDisplayLabel->addItem(f->DisplayLabel());
                frm->CmbCampos->addItem(f->FieldName());
            }
        }
        if (frm->CmbDisplayLabel->count() > 0) {
            frm->CmbDisplayLabel->setCurrentIndex(frm->CmbDisplayLabel->findText(sCampoPadrao, Qt::MatchExactly));
            if (frm->CmbDisplayLabel->currentIndex() >= 0)
                frm->pSetPesquisaFrm();
        }
        frm->pHabBtnsManPesquisa();
        if (iManutencao != 0) {
            frm->SetCaption(QStringLiteral("Pesquisa - ") + sCaption);
        } else {
            frm->BtnIncluir->setEnabled(false);
            frm->pHabBtnsManPesquisa();
            frm->SetCaption(QStringLiteral("Pesquisa - ") + sCaption + QStringLiteral(" (Somente Consulta)*"));
        }
        frm->DBGridPesquisa->ClearColumns();
        if (!sTexto.isEmpty() && frm->CmbDisplayLabel->currentIndex() >= 0) {
            frm->EdTextoPesquisa->setText(sTexto);
            Guard([&frm] { frm->BtnPesquisaClick(); });
        }
    }
    return ShowModal(frm.get());
}

qint16 fManutencaoCadGeral()
{
    const ClientDataSet* cfg = DM1->CdsCfgConn;
    const Field* f = cfg->Active() ? cfg->FindField(QStringLiteral("CA_CadGeral")) : nullptr;
    return f && !f->IsNull() && f->AsInteger() != 0 ? 1 : 0;
}

} // namespace vemo

#include "moc_UPesquisa.cpp"
