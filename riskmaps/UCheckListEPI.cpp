/*
 * Shows yes/no questions as radio buttons and keeps their answers in columns of the opener's
 * current row. The base class ties each question to a column by name and does the reading, writing
 * and confirming; the derived class supplies the questions and translates between button numbers
 * and stored values. FormShow turns the row into checked buttons, a click writes its value into
 * the row through pResponde, and confirming hands the row to pConfirmaLinha before closing. The
 * opener must bind the dataset and set AutoEdit before showing.
 */
#include "UCheckListEPI.h"

#include "UMRLotacoesRegras.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemo {

using namespace riskmaps;

// Creates the two buttons without placing them: the derived constructor puts them into its own
// layout. DsCheckListEPI starts with no dataset, which is why the methods below test for a null
// one.
TFrmCheckListBase::TFrmCheckListBase(const char* sNome, QWidget* parent) : FormBase(parent)
{
    setObjectName(QString::fromLatin1(sNome));
    DsCheckListEPI = new DataSource(this);
    DsCheckListEPI->setObjectName(QStringLiteral("DsCheckListEPI"));
    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    connect(BtnOk, &QPushButton::clicked, this, [this] { Guard([this] { BtnOkClick(); }); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TFrmCheckListBase::pPergunta(QGridLayout* Grade, int iLinha, const QString& sCampo, const QString& sTexto,
                                  const QStringList& Respostas)
{
    // The grid must already be installed on a widget, because the label and the buttons take that
    // widget as their parent.
    auto* texto = new QLabel(sTexto, Grade->parentWidget());
    texto->setObjectName(QStringLiteral("Lb") + sCampo);
    texto->setWordWrap(true);
    Grade->addWidget(texto, iLinha, 0);
    // Radio buttons under one parent exclude each other by default. A group per question limits
    // this to its own answers, so answering one question does not clear another.
    auto* grupo = new QButtonGroup(this);
    grupo->setObjectName(QStringLiteral("Rdg") + sCampo);
    for (int i = 0; i < Respostas.size(); ++i) {
        auto* b = new QRadioButton(Respostas.at(i), Grade->parentWidget());
        b->setObjectName(QStringLiteral("Rdb%1_%2").arg(sCampo).arg(i));
        // The hint names the column the button answers.
        b->setToolTip(sCampo);
        SetHint(b, sCampo);
        // The answer's position is its id in the group and, shifted by one, its grid column, as
        // column 0 holds the text. "Sim" gets id 0 in column 1, "Não" id 1 in column 2.
        grupo->addButton(b, i);
        Grade->addWidget(b, iLinha, 1 + i, Qt::AlignTop);
    }
    // idClicked comes from the user's clicks and not from setChecked, so filling the buttons in
    // FormShow does not write to the dataset. The column name is copied into the handler, which
    // outlives this call.
    connect(grupo, &QButtonGroup::idClicked, this,
            [this, sCampo](int id) { Guard([&] { pResponde(sCampo, id); }); });
    m_perguntas.append({sCampo, grupo});
}

// Finds the question without regard to case and returns its buttons in the order of the answers.
// An unknown column gives an empty list.
QList<QRadioButton*> TFrmCheckListBase::Botoes(const QString& sCampo) const
{
    QList<QRadioButton*> l;
    for (const Pergunta& p : m_perguntas) {
        if (p.sCampo.compare(sCampo, Qt::CaseInsensitive) != 0)
            continue;
        // The cast holds because pPergunta, which fills these groups, adds nothing but
        // QRadioButton.
        for (QAbstractButton* b : p.Grupo->buttons())
            l << static_cast<QRadioButton*>(b);
    }
    return l;
}

void TFrmCheckListBase::pResponde(const QString& sCampo, int iBotao)
{
    ClientDataSet* ds = DsCheckListEPI->DataSet();
    // Without an open dataset, or with AutoEdit off, the click changes nothing in the row.
    if (!ds || !ds->Active() || !DsCheckListEPI->AutoEdit())
        return;
    // The first answer puts the row into editing; later ones continue the same edit, which stays
    // pending until the dialog is confirmed or cancelled.
    if (!ds->IsEditing())
        ds->Edit();
    ds->FieldByName(sCampo)->SetAsInteger(fValor(sCampo, iBotao));
}

void TFrmCheckListBase::FormShow()
{
    ClientDataSet* ds = DsCheckListEPI->DataSet();
    const bool edita = DsCheckListEPI->AutoEdit();
    for (const Pergunta& p : m_perguntas) {
        // FindField tolerates a dataset that lacks the column. A missing column, a NULL and a
        // closed dataset all reach fBotao as an invalid value, so the derived class decides what
        // an unanswered question shows.
        const Field* f = ds && ds->Active() ? ds->FindField(p.sCampo) : nullptr;
        const int botao = fBotao(p.sCampo, f && !f->IsNull() ? f->Value() : QVariant());
        // A number with no button in the group checks nothing.
        if (QAbstractButton* b = p.Grupo->button(botao))
            b->setChecked(true);
        for (QAbstractButton* b : p.Grupo->buttons())
            b->setEnabled(edita);
    }
}

void TFrmCheckListBase::BtnOkClick()
{
    ClientDataSet* ds = DsCheckListEPI->DataSet();
    // Changes posted earlier but not yet applied count as well as an open edit. With neither, the
    // dialog just closes. If pConfirmaLinha throws, done() is not reached and the dialog stays
    // open.
    if (ds && ds->Active() && (ds->IsEditing() || ds->ChangeCount() > 0))
        pConfirmaLinha(ds);
    done(mrOk);
}

bool TFrmCheckListBase::FormCloseQuery()
{
    if (result() == mrOk)
        return true;
    return fPodeFecharLinha(DsCheckListEPI->DataSet());
}

void TFrmCheckListBase::FormClose()
{
    if (result() != mrOk)
        pDescartaLinha(DsCheckListEPI->DataSet());
}

// --- A PPE item's check list ------------------------------------------------------------

namespace {

// One constant serves both the question's column and the tests in fBotao and fValor. Those tests
// are case-sensitive, so the spelling must match in all three places.
const char* const kEficaz = "Eficaz";

} // namespace

TFrmCheckListEPI::TFrmCheckListEPI(QWidget* parent) : TFrmCheckListBase("FrmCheckListEPI", parent)
{
    SetCaption(QStringLiteral("Vemo® q5 - Elaboração do PPRA - EPI"));
    auto* v = new QVBoxLayout(this);
    auto* cab = new QGridLayout;
    // Builds a display field for the item's data. Refusing the focus makes Tab go past it to the
    // questions.
    const auto leitura = [this](const char* sNome) {
        auto* e = MakeNamed<QLineEdit>(this, sNome);
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    cab->addWidget(MakeLabel(this, "LbDsc_EPI", QStringLiteral("Descrição")), 0, 0);
    cab->addWidget(MakeLabel(this, "LbID_EPI", QStringLiteral("ID")), 0, 1);
    cab->addWidget(MakeLabel(this, "LbNro_CA", QStringLiteral("Nº do CA")), 0, 2);
    EdDsc_EPI = leitura("EdDsc_EPI");
    EdID_EPI = leitura("EdID_EPI");
    EdNro_CA = leitura("EdNro_CA");
    cab->addWidget(EdDsc_EPI, 1, 0);
    cab->addWidget(EdID_EPI, 1, 1);
    cab->addWidget(EdNro_CA, 1, 2);
    cab->setColumnStretch(0, 4);
    cab->setColumnStretch(1, 1);
    cab->setColumnStretch(2, 1);
    v->addLayout(cab);

    // This question has its own widget and grid, apart from the group box, because its answers are
    // stored with other values than the rest.
    auto* eficaz = new QWidget(this);
    auto* ge = new QGridLayout(eficaz);
    ge->setContentsMargins(0, 6, 0, 6);
    pPergunta(ge, 0, QString::fromLatin1(kEficaz),
              QStringLiteral("O EPI é eficaz na neutralização dos riscos ao trabalhador?"),
              {QStringLiteral("Sim"), QStringLiteral("Não")});
    ge->setColumnStretch(0, 1);
    v->addWidget(eficaz);

    auto* grb = new QGroupBox(QStringLiteral("Check-List do EPI"), this);
    grb->setObjectName(QStringLiteral("GrbCheckList"));
    auto* g = new QGridLayout(grb);
    // The order here is the order on screen. A new entry needs a column of that name in the
    // opener's dataset, since pResponde looks it up to store the answer.
    const struct {
        const char* campo;
        const char* texto;
    } perguntas[] = {
        {"medProtecao", "Foi tentada a implementação de medidas de proteção coletiva, de caráter administrativo ou de "
                        "organização, optando-se pelo EPI por inviabilidade técnica, insuficiência ou interinidade, ou "
                        "ainda em caráter complementar ou emergencial? "},
        {"condFuncto", "Foram observadas as condições de funcionamento e do uso ininterrupto do EPI ao logo do tempo, "
                       "conforme especificação técnica do fabricante nacional ou importador, ajustadas às condições de "
                       "campo? "},
        {"usoInint", "Foi observado o uso ininterrupto do EPI ao longo do tempo, conforme especificação técnica do "
                     "fabricante nacional ou importador, ajustadas às condições de campo? "},
        {"przValid", "Foi observado o prazo de validade do Certificado de Aprovação - CA do MTb no momento da compra do "
                     "EPI? "},
        {"periodicTroca", "É observada a periodicidade de troca definida pelo fabricante nacional ou importador e/ou "
                          "programas ambientais, comprovada mediante recibo assinado pelo usuário em época própria? "},
        {"higienizacao", "É observada a higienização conforme orientação do fabricante nacional ou importador"},
    };
    int linha = 0;
    // The column names are plain ASCII, while the texts carry accents and so are read as UTF-8.
    for (const auto& p : perguntas)
        pPergunta(g, linha++, QString::fromLatin1(p.campo), QString::fromUtf8(p.texto),
                  {QStringLiteral("Sim"), QStringLiteral("Não")});
    g->setColumnStretch(0, 1);
    v->addWidget(grb);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);
    v->addLayout(botoes);
    resize(760, 520);
}

// Must stay the inverse of fValor, or a stored answer would come back on the wrong button.
int TFrmCheckListEPI::fBotao(const QString& sCampo, const QVariant& vValor) const
{
    return fBotaoChkListEPI(sCampo == QLatin1String(kEficaz), vValor);
}

// Button 1, "Não", stores 1 for Eficaz but 2 for the other questions; button 0, "Sim", stores 0
// and 1.
int TFrmCheckListEPI::fValor(const QString& sCampo, int iBotao) const
{
    return fValorChkListEPI(sCampo == QLatin1String(kEficaz), iBotao);
}

void TFrmCheckListEPI::FormShow()
{
    // Any tag other than 1 gives the PPRA title, so an opener that sets none gets that one.
    SetCaption(Tag(this) == 1 ? QStringLiteral("Vemo® q5 - Fatores de Riscos - EPI")
                              : QStringLiteral("Vemo® q5 - Elaboração do PPRA - EPI"));
    const ClientDataSet* ds = DsCheckListEPI->DataSet();
    EdDsc_EPI->setText(fValorCampo(ds, "Dsc_EPI").toString());
    EdID_EPI->setText(fValorCampo(ds, "ID_EPI").toString());
    EdNro_CA->setText(fValorCampo(ds, "Nro_CA").toString());
    // The base version checks and enables the buttons; without this call the questions would not
    // show the row's answers.
    TFrmCheckListBase::FormShow();
}

} // namespace vemo

#include "moc_UCheckListEPI.cpp"
