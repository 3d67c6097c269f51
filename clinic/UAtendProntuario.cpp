// The attendance record's clinical record tab and physical examination tab:
// the questionnaires built from the answer rows the server returns, the job
// history, the evolution note, the measurements with their classes and the
// habits.

#include "UAtendimentos.h"

#include "UExFisicoRegras.h"
#include "UProntuarioRegras.h"
#include "UQuestionario.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalBlocker>

#include <functional>

namespace vemo {

using namespace clinic;

namespace {
namespace pront {

constexpr qint16 kMenu = 4;
constexpr qint16 kModulo = 320;

// Opens a detail with its parameters in order (-1 for an id not above 0).
void abre(ClientDataSet* Cds, const QList<int>& valores)
{
    Cds->Close();
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    for (int i = 0; i < valores.size() && i < Cds->params().count(); ++i)
        Cds->params()[i].value = valores[i] > 0 ? valores[i] : -1;
    Cds->Open();
}

// The display-only class combos: neither the mouse, the wheel nor the keys
// change them, and they never take the focus, so the class shown is always
// the one the rules gave (in its colour).
class SoExibe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            return true;
        default:
            return QObject::eventFilter(o, e);
        }
    }
};

// The numeric edits of the physical examination: the text on entry is
// remembered, leaving with another text runs the edit's rule, and Enter
// runs it too while the user stays in the edit (the text then counts as
// entered again).
class Saida : public QObject {
public:
    Saida(QObject* dono, DBEdit* edit, std::function<void()> regra) : QObject(dono), m_edit(edit), m_regra(std::move(regra))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            m_entrada = m_edit->text();
        } else if (e->type() == QEvent::FocusOut) {
            sai();
        } else if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                sai();
                m_entrada = m_edit->text();
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    void sai()
    {
        if (m_edit->text() == m_entrada)
            return;
        Guard([this] {
            if (!m_edit->commit() || !m_regra)
                return;
            m_regra();
        });
    }

    DBEdit* m_edit;
    std::function<void()> m_regra;
    QString m_entrada;
};

} // namespace pront
} // namespace

// --- Building the tabs' fixed controls (from the constructor) -------------------------------------------

void TFrmAtendimentos::pMontaAbaProntuario()
{
    // Once the attendance existed when shown, changing the record, its
    // answers, notes and evolution note, the physical examination, its
    // answers and notes needs the module's edit right: the memo row's guard.
    for (ClientDataSet* ds : {CdsProntuarios, CdsPront_Anamnese, CdsPront_AnamObs, CdsPront_Evolucao, CdsAtend_ExFisico,
                              CdsAtend_ExFisAnam, CdsAtend_ExFisObs}) {
        ds->BeforeInsert = CdsAtend_Ad->BeforeInsert;
        ds->BeforeEdit = CdsAtend_Ad->BeforeEdit;
    }
    CdsPront_Evolucao->AfterInsert = [this](ClientDataSet& d) {
        d.FieldByName(QStringLiteral("ID_Prontuario"))->SetValue(fValorCampo(CdsProntuarios, "ID_Prontuario"));
        d.FieldByName(QStringLiteral("ID_Atendimento"))->SetValue(fValorCampo(Atendimento(), "ID_Atendimento"));
        d.FieldByName(QStringLiteral("ID_Usu_Cad"))->SetValue(fValorCampo(DM1->CdsUsuConn, "ID_Usuario"));
    };
    DsProntuarios = new DataSource(CdsProntuarios, this);
    DsPront_Evolucao = new DataSource(CdsPront_Evolucao, this);

    QWidget* c = ScbProntuario->widget();
    GbEmpregos = MakeNamed<QGroupBox>(c, "GbEmpregos");
    GbEmpregos->setTitle(QStringLiteral("Ùltimos 3 Empregos"));
    GbEmpregos->setGeometry(16, 50, 654, 127);
    auto* g = new QGridLayout(GbEmpregos);
    g->setContentsMargins(8, 4, 8, 6);
    g->setVerticalSpacing(2);
    g->addWidget(MakeLabel(GbEmpregos, "LbEmpresa", QStringLiteral("Empresa")), 0, 1);
    g->addWidget(MakeLabel(GbEmpregos, "LbCargo", QStringLiteral("Cargo")), 0, 2);
    g->addWidget(MakeLabel(GbEmpregos, "LbTempo", QStringLiteral("Tempo")), 0, 3);
    g->addWidget(MakeLabel(GbEmpregos, "LbUsoEPI", QStringLiteral("Usava EPI")), 0, 4);
    for (int i = 1; i <= 3; ++i) {
        g->addWidget(MakeLabel(GbEmpregos, QStringLiteral("Lb%1a").arg(i).toLatin1().constData(),
                               QStringLiteral("%1ª").arg(i)),
                     i, 0);
        int coluna = 1;
        for (const char* campo : {"Empresa", "Cargo", "Tempo"}) {
            const QString nome = QString::fromLatin1(campo) + QString::number(i);
            auto* e = MakeNamed<DBEdit>(GbEmpregos, ("DBEd" + nome).toLatin1().constData());
            e->setDataSource(DsProntuarios);
            e->setDataField(nome);
            g->addWidget(e, i, coluna++);
            DBEdEmpregos << e;
        }
        auto* ck = MakeNamed<DBCheckBox>(GbEmpregos, QStringLiteral("DBCkbUsoEPI%1").arg(i).toLatin1().constData());
        ck->setText(QStringLiteral("Sim"));
        ck->setDataSource(DsProntuarios);
        ck->setDataField(QStringLiteral("UsoEPI%1").arg(i));
        g->addWidget(ck, i, 4);
        DBCkbUsoEPI << ck;
    }
    g->setColumnStretch(1, 3);
    g->setColumnStretch(2, 3);
    g->setColumnStretch(3, 1);
    LbObsPront_Evolucao = MakeLabel(c, "LbObsPront_Evolucao", QStringLiteral("Observação"));
    DBMemoPront_Evolucao = MakeNamed<DBMemo>(c, "DBMemoPront_Evolucao");
    DBMemoPront_Evolucao->setDataSource(DsPront_Evolucao);
    DBMemoPront_Evolucao->setDataField(QStringLiteral("Obs"));
    LbUsu_Cad_Pront_Evolucao =
        MakeLabel(c, "LbUsu_Cad_Pront_Evolucao", QStringLiteral("Usuário que Incluiu a Observação"));
    EdUsu_Cad_Pront_Evolucao = MakeNamed<QLineEdit>(c, "EdUsu_Cad_Pront_Evolucao");
    pHabEdit(EdUsu_Cad_Pront_Evolucao, false);
    EdUsu_Cad_Pront_Evolucao->setFocusPolicy(Qt::NoFocus);
    m_questProntuario = new Questionario(c, "Anam", CdsPront_Anamnese, CdsPront_AnamObs, [this](ClientDataSet& d) {
        d.FieldByName(QStringLiteral("ID_Prontuario"))->SetValue(fValorCampo(CdsProntuarios, "ID_Prontuario"));
    });
}

void TFrmAtendimentos::pMontaAbaExFisico()
{
    DsAtend_ExFisico = new DataSource(CdsAtend_ExFisico, this);
    CdsAtend_ExFisico->AfterInsert = [this](ClientDataSet& d) {
        d.FieldByName(QStringLiteral("ID_Atendimento"))->SetValue(fValorCampo(Atendimento(), "ID_Atendimento"));
        for (const char* campo : {"Ativ_Fisica", "Beb_Alcoolica", "Fumante", "Usou_Droga"})
            d.FieldByName(QString::fromLatin1(campo))->SetAsInteger(1);
        for (const char* campo : {"Class_PA", "Freq_BebAlcoolica", "Biotipo", "Class_DCV"})
            d.FieldByName(QString::fromLatin1(campo))->SetAsInteger(0);
    };

    QWidget* c = ScbExMedico->widget();
    ScbExMedico->setVisible(false);
    PnlExFisico = MakeNamed<QWidget>(c, "PnlExFisico");
    PnlExFisico->setGeometry(0, 0, 1290, 524);
    auto* raiz = new QGridLayout(PnlExFisico);
    raiz->setContentsMargins(8, 4, 8, 4);
    LbExameFisico = MakeLabel(PnlExFisico, "LbExameFisico", QStringLiteral("Exame Físico"));
    LbExameFisico->setVisible(false);

    const auto edit = [this](QWidget* pai, const char* campo, int iMax = 0) {
        auto* e = MakeNamed<DBEdit>(pai, (QByteArray("DBEd") + campo).constData());
        e->setDataSource(DsAtend_ExFisico);
        e->setDataField(QString::fromLatin1(campo));
        if (iMax > 0)
            e->setMaximumWidth(iMax);
        return e;
    };
    // A labelled control in a group's grid: the label above it.
    const auto poe = [](QGridLayout* gl, QWidget* w, const char* nomeRotulo, const QString& rotulo, int linha,
                        int coluna, int colunas = 1) {
        gl->addWidget(MakeLabel(w->parentWidget(), nomeRotulo, rotulo), 2 * linha, coluna, 1, colunas);
        gl->addWidget(w, 2 * linha + 1, coluna, 1, colunas);
    };
    // A measure: its edit on the row, its label above it.
    const auto medida = [&](QGroupBox* gb, QGridLayout* gl, const char* campo, const QString& rotulo, int linha,
                            int coluna) {
        DBEdit* e = edit(gb, campo, 90);
        poe(gl, e, (QByteArray("Lb") + campo).constData(), rotulo, linha, coluna);
        return e;
    };
    const auto grupo = [](QWidget* pai, const char* nome, const QString& titulo) {
        auto* gb = MakeNamed<QGroupBox>(pai, nome);
        gb->setTitle(titulo);
        auto* gl = new QGridLayout(gb);
        gl->setContentsMargins(8, 4, 8, 6);
        gl->setVerticalSpacing(2);
        return std::pair{gb, gl};
    };
    const auto soExibe = [this](QWidget* pai, const char* nome, const QStringList& itens) {
        auto* cmb = MakeNamed<QComboBox>(pai, nome);
        cmb->addItems(itens);
        cmb->setFocusPolicy(Qt::NoFocus);
        cmb->installEventFilter(new pront::SoExibe(cmb));
        return cmb;
    };
    const auto lista = [this](QWidget* pai, const char* nome, const char* campo, const QStringList& itens) {
        auto* cmb = MakeNamed<DBIndexComboBox>(pai, nome);
        cmb->addItems(itens);
        cmb->setDataSource(DsAtend_ExFisico);
        cmb->setDataField(QString::fromLatin1(campo));
        return cmb;
    };

    // Vital signs.
    auto [gbVitais, gv] = grupo(PnlExFisico, "GbSinaisVitais", QStringLiteral("Sinais Vitais"));
    DBEdPAD = edit(gbVitais, "PAD", 60);
    DBEdPAD->setToolTip(QStringLiteral("Sistólico"));
    DBEdPAS = edit(gbVitais, "PAS", 60);
    DBEdPAS->setToolTip(QStringLiteral("Diastólico"));
    gv->addWidget(MakeLabel(gbVitais, "LbPA", QStringLiteral("Pressão Arterial (mmHg)")), 0, 0, 1, 3);
    gv->addWidget(DBEdPAD, 1, 0);
    gv->addWidget(MakeLabel(gbVitais, "LbPABarra", QStringLiteral("/")), 1, 1);
    gv->addWidget(DBEdPAS, 1, 2);
    CmbClass_PA = soExibe(gbVitais, "CmbClass_PA", fItensClassePA());
    poe(gv, CmbClass_PA, "LbClass_PA", QStringLiteral("Classificação da Pressão"), 0, 3, 2);
    DBEdFreq_Cardiaca = edit(gbVitais, "Freq_Cardiaca", 90);
    poe(gv, DBEdFreq_Cardiaca, "LbFreq_Cardiaca", QStringLiteral("Frequência Cardíaca (bpm)"), 1, 0, 3);
    DBEdFreq_Resp = medida(gbVitais, gv, "Freq_Resp", QStringLiteral("Frequência Respiratória (m/m)"), 1, 3);
    DBEdTemperatura = medida(gbVitais, gv, "Temperatura", QStringLiteral("Temperatura (°C)"), 1, 4);
    gv->setColumnStretch(5, 1);
    raiz->addWidget(gbVitais, 0, 0);

    // Weight, height and the body-mass index.
    auto [gbMedidas, gm] = grupo(PnlExFisico, "GbMedidas", QStringLiteral("Peso e Altura"));
    DBEdPeso = medida(gbMedidas, gm, "Peso", QStringLiteral("Peso (kg)"), 0, 0);
    DBEdAltura = medida(gbMedidas, gm, "Altura", QStringLiteral("Altura (mt)"), 0, 1);
    DBEdIMC = edit(gbMedidas, "IMC", 90);
    pHabDBEdit(DBEdIMC, false);
    DBEdIMC->setFocusPolicy(Qt::NoFocus);
    poe(gm, DBEdIMC, "LbIMC", QStringLiteral("IMC"), 0, 2);
    CmbClass_IMC = soExibe(gbMedidas, "CmbClass_IMC", fItensClasseIMC());
    poe(gm, CmbClass_IMC, "LbClass_IMC", QStringLiteral("Classificação do IMC"), 0, 3);
    LbIMCTexto = MakeLabel(gbMedidas, "LbIMCTexto", QString());
    LbIMCTexto->setWordWrap(true);
    gm->addWidget(LbIMCTexto, 2, 0, 1, 5);
    CmbBiotipo = lista(gbMedidas, "CmbBiotipo", "Biotipo", fItensBiotipo());
    poe(gm, CmbBiotipo, "LbBiotipo", QStringLiteral("Biotipo"), 0, 4);
    gm->setColumnStretch(5, 1);
    raiz->addWidget(gbMedidas, 0, 1);

    // Measures and the cardiovascular risk.
    auto [gbCirc, gc] = grupo(PnlExFisico, "GbCircunferencias", QStringLiteral("Circunferências e Risco"));
    DBEdCirc_Abdomen = medida(gbCirc, gc, "Circ_Abdomen", QStringLiteral("Abdômen (cm)"), 0, 0);
    DBEdCirc_Cintura = medida(gbCirc, gc, "Circ_Cintura", QStringLiteral("Cintura (cm)"), 0, 1);
    DBEdCirc_Quadril = medida(gbCirc, gc, "Circ_Quadril", QStringLiteral("Quadril (cm)"), 0, 2);
    DBEdRel_CintQuadril = medida(gbCirc, gc, "Rel_CintQuadril", QStringLiteral("Relação Cintura/Quadril"), 0, 3);
    CmbClass_DCV = lista(gbCirc, "CmbClass_DCV", "Class_DCV", fItensClasseDCV());
    poe(gc, CmbClass_DCV, "LbClass_DCV", QStringLiteral("Risco Cardiovascular"), 0, 4);
    gc->setColumnStretch(5, 1);
    raiz->addWidget(gbCirc, 1, 0);

    auto [gbMulher, gw] = grupo(PnlExFisico, "GbMulheres", QStringLiteral("Só para Mulheres"));
    DtpDta_DUM = MakeNamed<DBDataPicker>(gbMulher, "DtpDta_DUM");
    DtpDta_DUM->setDataSource(DsAtend_ExFisico);
    DtpDta_DUM->setDataField(QStringLiteral("Dta_DUM"));
    poe(gw, DtpDta_DUM, "LbDta_DUM", QStringLiteral("DUM"), 0, 0);
    gw->setColumnStretch(1, 1);
    raiz->addWidget(gbMulher, 1, 1);

    // Habits: each box enables what depends on it.
    auto [gbHabitos, gh] = grupo(PnlExFisico, "GbHabitos", QStringLiteral("Hábitos"));
    const auto caixa = [this](QWidget* pai, const char* nome, const char* campo, const QString& texto) {
        auto* ck = MakeNamed<DBCheckBox>(pai, nome);
        ck->setText(texto);
        ck->setDataSource(DsAtend_ExFisico);
        ck->setDataField(QString::fromLatin1(campo));
        return ck;
    };
    const auto inline_ = [](QGridLayout* gl, QWidget* w, const char* nomeRotulo, const QString& rotulo, int linha,
                            int coluna) {
        gl->addWidget(MakeLabel(w->parentWidget(), nomeRotulo, rotulo), linha, coluna, Qt::AlignRight);
        gl->addWidget(w, linha, coluna + 1);
    };
    DBCkbAtiv_Fisica = caixa(gbHabitos, "DBCkbAtiv_Fisica", "Ativ_Fisica", QStringLiteral("Pratica Atividade Física"));
    gh->addWidget(DBCkbAtiv_Fisica, 0, 0);
    DBEdTipo_AtivFisica = edit(gbHabitos, "Tipo_AtivFisica");
    inline_(gh, DBEdTipo_AtivFisica, "LbTipo_AtivFisica", QStringLiteral("Tipo"), 0, 1);
    DBEdFreq_AtivFisica = edit(gbHabitos, "Freq_AtivFisica");
    inline_(gh, DBEdFreq_AtivFisica, "LbFreq_AtivFisica", QStringLiteral("Frequência"), 0, 3);
    DBCkbBeb_Alcoolica =
        caixa(gbHabitos, "DBCkbBeb_Alcoolica", "Beb_Alcoolica", QStringLiteral("Faz uso de Bebida Alcoólica"));
    gh->addWidget(DBCkbBeb_Alcoolica, 1, 0);
    DBEdTemp_BebAlcoolica = edit(gbHabitos, "Temp_BebAlcoolica");
    inline_(gh, DBEdTemp_BebAlcoolica, "LbTemp_BebAlcoolica", QStringLiteral("Tempo Hábito"), 1, 1);
    CmbFreq_BebAlcoolica = lista(gbHabitos, "CmbFreq_BebAlcoolica", "Freq_BebAlcoolica", fItensFreqBebAlcoolica());
    inline_(gh, CmbFreq_BebAlcoolica, "LbFreq_BebAlcoolica", QStringLiteral("Frequência"), 1, 3);
    DBCkbFumante = caixa(gbHabitos, "DBCkbFumante", "Fumante", QStringLiteral("Fumante"));
    gh->addWidget(DBCkbFumante, 2, 0);
    DBEdTemp_Fumante = edit(gbHabitos, "Temp_Fumante");
    inline_(gh, DBEdTemp_Fumante, "LbTemp_Fumante", QStringLiteral("Tempo Hábito"), 2, 1);
    DBEdFreq_Fumante = edit(gbHabitos, "Freq_Fumante");
    inline_(gh, DBEdFreq_Fumante, "LbFreq_Fumante", QStringLiteral("Frequência"), 2, 3);
    DBCkbUsou_Droga = caixa(gbHabitos, "DBCkbUsou_Droga", "Usou_Droga", QStringLiteral("Usa/Usou Drogas"));
    gh->addWidget(DBCkbUsou_Droga, 3, 0);
    DBEdTipo_Droga = edit(gbHabitos, "Tipo_Droga");
    inline_(gh, DBEdTipo_Droga, "LbTipo_Droga", QStringLiteral("Tipo"), 3, 1);
    auto* datas = new QHBoxLayout;
    DtpDta_IniDroga = MakeNamed<DBDataPicker>(gbHabitos, "DtpDta_IniDroga");
    DtpDta_IniDroga->setDataSource(DsAtend_ExFisico);
    DtpDta_IniDroga->setDataField(QStringLiteral("Dta_IniDroga"));
    DtpDta_FinDroga = MakeNamed<DBDataPicker>(gbHabitos, "DtpDta_FinDroga");
    DtpDta_FinDroga->setDataSource(DsAtend_ExFisico);
    DtpDta_FinDroga->setDataField(QStringLiteral("Dta_FinDroga"));
    datas->addWidget(MakeLabel(gbHabitos, "LbDta_IniDroga", QStringLiteral("Inicio")));
    datas->addWidget(DtpDta_IniDroga);
    datas->addWidget(MakeLabel(gbHabitos, "LbDta_FinDroga", QStringLiteral("Parou")));
    datas->addWidget(DtpDta_FinDroga);
    datas->addStretch(1);
    gh->addLayout(datas, 3, 3, 1, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdTipo_AtivFisica, DBEdFreq_AtivFisica, DBEdTemp_BebAlcoolica,
                                                      DBEdTemp_Fumante, DBEdFreq_Fumante, DBEdTipo_Droga})
        static_cast<DBEdit*>(w)->setMinimumWidth(160);
    gh->setColumnStretch(5, 1);
    raiz->addWidget(gbHabitos, 2, 0, 1, 2);
    raiz->setRowStretch(3, 1);

    // A box changing state, by a click or by the row's value.
    for (DBCheckBox* ck : {DBCkbAtiv_Fisica, DBCkbBeb_Alcoolica, DBCkbFumante, DBCkbUsou_Droga})
        connect(ck, &QCheckBox::stateChanged, this, [this] { pHabitos(); });

    // Leaving a pressure edit, the weight or the height; Enter in a measure.
    for (DBEdit* e : {DBEdPAD, DBEdPAS})
        new pront::Saida(this, e, [this] { pSaiPressao(); });
    for (DBEdit* e : {DBEdPeso, DBEdAltura})
        new pront::Saida(this, e, [this] { pSaiIMC(); });
    for (DBEdit* e : {DBEdCirc_Abdomen, DBEdCirc_Cintura, DBEdCirc_Quadril, DBEdRel_CintQuadril})
        new pront::Saida(this, e, nullptr);

    // The free note, placed below the questionnaire once it is built.
    GbAnota_ExFisico = MakeNamed<QGroupBox>(c, "GbAnota_ExFisico");
    GbAnota_ExFisico->setTitle(QStringLiteral("Anotações"));
    auto* v = new QVBoxLayout(GbAnota_ExFisico);
    v->setContentsMargins(6, 4, 6, 6);
    DBMemoAnota_ExFisico = MakeNamed<DBMemo>(GbAnota_ExFisico, "DBMemoAnota_ExFisico");
    DBMemoAnota_ExFisico->setDataSource(new DataSource(CdsAtend_Ad, this));
    DBMemoAnota_ExFisico->setDataField(QStringLiteral("Anota_ExFisico"));
    v->addWidget(DBMemoAnota_ExFisico);
    GbAnota_ExFisico->setGeometry(8, kTopoTituloExFisico, 1000, 160);
    m_questExFisico = new Questionario(c, "ExFis", CdsAtend_ExFisAnam, CdsAtend_ExFisObs, [this](ClientDataSet& d) {
        d.FieldByName(QStringLiteral("ID_Atendimento"))->SetValue(fValorCampo(Atendimento(), "ID_Atendimento"));
    });
}

// --- The record tab ---------------------------------------------------------------------------------------

void TFrmAtendimentos::pMontaAnamnese()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    ClientDataSet* a = Atendimento();
    const int atendimento = fInteiroCampo(a, "ID_Atendimento", 0);
    pront::abre(CdsProntuarios, {fInteiroCampo(a, "ID_Cliente", 0), fInteiroCampo(a, "ID_Funcionario", 0)});
    const int prontuario = fInteiroCampo(CdsProntuarios, "ID_Prontuario", 0);
    pront::abre(CdsPront_Anamnese, {prontuario});
    pront::abre(CdsPront_AnamObs, {prontuario});
    CdsPront_AnamObs->SetIndexFieldNames(kChaveQuestionario);
    pront::abre(CdsPront_Evolucao, {prontuario, atendimento});

    const int criador = fInteiroCampo(CdsProntuarios, "ID_Atendimento", 0);
    const bool alteravel = fProntuarioAlteravel(Tag(TabShtProntuario) == 1, StatusMostrado(), criador, atendimento);
    const int livre = m_questProntuario->monta(kTopoTituloProntuario, kTopoPerguntaProntuario, alteravel);
    const PosicoesEvolucao p = fPosicoesEvolucao(livre);
    GbEmpregos->move(16, p.empregos);
    LbObsPront_Evolucao->setGeometry(16, p.rotulo, 654, 16);
    DBMemoPront_Evolucao->setGeometry(16, p.memo, 654, 206);
    LbUsu_Cad_Pront_Evolucao->setGeometry(16, p.rotuloUsuario, 260, 16);
    EdUsu_Cad_Pront_Evolucao->setGeometry(280, p.usuario, 390, 21);
    ScbProntuario->widget()->setMinimumSize(690, p.usuario + 31);

    // Evolution labels.
    const RotulosEvolucao r = fRotulosEvolucao(criador, atendimento);
    LbObsPront_Evolucao->setText(r.nota);
    LbUsu_Cad_Pront_Evolucao->setText(r.usuario);
    const int usuario = fInteiroCampo(CdsPront_Evolucao, "ID_Usu_Cad", 0);
    if (usuario > 0)
        fPesquisaCodigo(QStringLiteral("SELECT Usuario FROM Usu_Cfg WHERE ID_Usuario = %1").arg(usuario),
                        QStringLiteral("Usuario"), QString::number(usuario), EdUsu_Cad_Pront_Evolucao, false);
}

void TFrmAtendimentos::pHabilitaProntuario(bool bAberto)
{
    const int atendimento = fInteiroCampo(Atendimento(), "ID_Atendimento", 0);
    const bool temProntuario = fInteiroCampo(CdsProntuarios, "ID_Prontuario", 0) > 0;
    // The job history is the record's: written in the attendance that made it.
    const bool empregos =
        StatusMostrado() == 0 && temProntuario && fInteiroCampo(CdsProntuarios, "ID_Atendimento", 0) == atendimento;
    for (DBEdit* e : DBEdEmpregos)
        pHabDBEdit(e, empregos);
    for (DBCheckBox* ck : DBCkbUsoEPI)
        ck->setEnabled(empregos);
    // Without a record there is nothing to hold an evolution note.
    pHabDBMemo(DBMemoPront_Evolucao, bAberto && temProntuario);

    // The physical examination: every control by the open state; the
    // habits' dependent edits wait for their box.
    for (DBEdit* e : {DBEdPAD, DBEdPAS, DBEdFreq_Cardiaca, DBEdFreq_Resp, DBEdTemperatura, DBEdPeso, DBEdAltura,
                      DBEdCirc_Abdomen, DBEdCirc_Cintura, DBEdCirc_Quadril, DBEdRel_CintQuadril})
        pHabDBEdit(e, bAberto);
    for (QWidget* w : std::initializer_list<QWidget*>{CmbBiotipo, CmbClass_DCV, DBCkbAtiv_Fisica, DBCkbBeb_Alcoolica,
                                                      DBCkbFumante, DBCkbUsou_Droga, DtpDta_DUM, CmbFreq_BebAlcoolica,
                                                      DtpDta_IniDroga, DtpDta_FinDroga})
        w->setEnabled(bAberto);
    for (DBEdit* e : {DBEdTipo_AtivFisica, DBEdFreq_AtivFisica, DBEdTemp_BebAlcoolica, DBEdTemp_Fumante,
                      DBEdFreq_Fumante, DBEdTipo_Droga})
        pHabDBEdit(e, false);
}

// --- The physical examination tab --------------------------------------------------------------------------

void TFrmAtendimentos::pAbaExFisico()
{
    if (Tag(ScbExMedico) == 0) {
        SetTag(TabShtExFisico, fPermissao(pront::kMenu, pront::kModulo, 0, nivModulo, opAlterar, false, false) ? 0 : 1);
        pMontaAnamneseExFisico();
    }
    pAbrirDetalhe(CdsAtend_ExFisico);
    if (CdsAtend_ExFisico->IsEmpty()) {
        for (QComboBox* cmb : std::initializer_list<QComboBox*>{CmbClass_PA, CmbFreq_BebAlcoolica, CmbClass_IMC,
                                                                CmbBiotipo, CmbClass_DCV}) {
            const QSignalBlocker b(cmb);
            cmb->setCurrentIndex(0);
        }
    }
    if (Tag(LbExameFisico) == 0) {
        SetTag(LbExameFisico, 1);
        if (!CdsAtend_ExFisico->IsEmpty()) {
            pMostraClassePA(fInteiroCampo(CdsAtend_ExFisico, "Class_PA", 0));
            pMostraClasseIMC(fInteiroCampo(CdsAtend_ExFisico, "Class_IMC", 0));
        }
        LbIMCTexto->clear();
    }
    pHabitos();
}

void TFrmAtendimentos::pMontaAnamneseExFisico()
{
    pAbrirDetalhe(CdsAtend_ExFisAnam);
    pAbrirDetalhe(CdsAtend_ExFisObs);
    CdsAtend_ExFisObs->SetIndexFieldNames(kChaveQuestionario);
    // Its answers follow the open state and the tab's right only.
    const bool alteravel = Tag(TabShtExFisico) != 1 && StatusMostrado() == 0;
    const int livre = m_questExFisico->monta(kTopoTituloExFisico, kTopoPerguntaExFisico, alteravel);
    GbAnota_ExFisico->move(8, livre + 10);
    ScbExMedico->widget()->setMinimumSize(PnlExFisico->width(), livre + 10 + GbAnota_ExFisico->height() + 10);
    ScbExMedico->setVisible(true);
    SetTag(ScbExMedico, 1);
}

void TFrmAtendimentos::pMostraClassePA(int iClasse)
{
    CmbClass_PA->setCurrentIndex(iClasse);
    const QColor cor = fCorClassePA(iClasse);
    CmbClass_PA->setStyleSheet(cor.isValid() ? QStringLiteral("QComboBox { color: %1; }").arg(cor.name()) : QString());
}

void TFrmAtendimentos::pMostraClasseIMC(int iClasse)
{
    CmbClass_IMC->setCurrentIndex(iClasse);
    const QColor cor = fCorClasseIMC(iClasse);
    CmbClass_IMC->setStyleSheet(cor.isValid() ? QStringLiteral("QComboBox { color: %1; }").arg(cor.name()) : QString());
}

void TFrmAtendimentos::pSaiPressao()
{
    ClientDataSet* d = CdsAtend_ExFisico;
    if (!d->IsEditing())
        return;
    const int sistolica = fInteiroCampo(d, "PAD", 0);
    if (sistolica <= 0)
        return;
    const int classe = fClassePA(sistolica, fInteiroCampo(d, "PAS", 0));
    d->FieldByName(QStringLiteral("Class_PA"))->SetAsInteger(classe);
    pMostraClassePA(classe);
}

void TFrmAtendimentos::pSaiIMC()
{
    ClientDataSet* d = CdsAtend_ExFisico;
    if (!d->IsEditing())
        return;
    const double peso = fValorCampo(d, "Peso").toDouble();
    const double altura = fValorCampo(d, "Altura").toDouble();
    int classe = 0;
    if (peso > 0 && altura > 0) {
        const double imc = fIMC(peso, altura);
        d->FieldByName(QStringLiteral("IMC"))->SetAsFloat(imc);
        classe = fClasseIMC(imc);
        LbIMCTexto->setText(fExplicacaoIMC(classe));
    } else {
        d->FieldByName(QStringLiteral("IMC"))->Clear();
    }
    d->FieldByName(QStringLiteral("Class_IMC"))->SetAsInteger(classe);
    pMostraClasseIMC(classe);
}

// Each habit box, on (enabled and ticked), opens what depends on it; off
// closes it. Nothing is cleared: the values stay stored.
void TFrmAtendimentos::pHabitos()
{
    const auto liga = [](DBCheckBox* ck) { return ck->isEnabled() && ck->isChecked(); };
    const bool ativ = liga(DBCkbAtiv_Fisica);
    pHabDBEdit(DBEdTipo_AtivFisica, ativ);
    pHabDBEdit(DBEdFreq_AtivFisica, ativ);
    const bool bebe = liga(DBCkbBeb_Alcoolica);
    pHabDBEdit(DBEdTemp_BebAlcoolica, bebe);
    CmbFreq_BebAlcoolica->setEnabled(bebe);
    const bool fuma = liga(DBCkbFumante);
    pHabDBEdit(DBEdTemp_Fumante, fuma);
    pHabDBEdit(DBEdFreq_Fumante, fuma);
    const bool droga = liga(DBCkbUsou_Droga);
    pHabDBEdit(DBEdTipo_Droga, droga);
    DtpDta_IniDroga->setEnabled(droga);
    DtpDta_FinDroga->setEnabled(droga);
}

} // namespace vemo
