#include "UQuestionario.h"

#include "UProntuarioRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace vemo {

using namespace clinic;

namespace {

bool naChave(const ClientDataSet* Cds, int iGrupo, int iPergunta)
{
    return fInteiroCampo(Cds, "ID_PergGrupo", -1) == iGrupo && fInteiroCampo(Cds, "ID_Pergunta", -1) == iPergunta;
}

} // namespace

Questionario::Questionario(QWidget* pai, const char* prefixo, ClientDataSet* respostas, ClientDataSet* obs,
                           std::function<void(ClientDataSet&)> chaveObs, NomeControle nome)
    : QObject(pai), m_pai(pai), m_prefixo(QString::fromLatin1(prefixo)), m_respostas(respostas), m_obs(obs),
      m_chaveObs(std::move(chaveObs)), m_nome(std::move(nome))
{
    if (!m_nome) {
        m_nome = [prefixo = m_prefixo](char cTipo, int iGrupo, int iPergunta) {
            if (cTipo == 'T')
                return QStringLiteral("LbGrupo%1_%2").arg(prefixo).arg(iGrupo);
            return (cTipo == 'C' ? QStringLiteral("Ckb") : QStringLiteral("Ed"))
                   + QStringLiteral("%1_%2_%3").arg(prefixo).arg(iGrupo).arg(iPergunta);
        };
    }
}

int Questionario::monta(int iTopoTitulo, int iTopoPergunta, bool bAlteravel)
{
    struct Linha {
        int grupo, pergunta, resposta;
        QString dscGrupo, dscPergunta;
    };
    QList<Linha> linhas;
    QList<int> grupos;
    m_respostas->DisableControls();
    {
        const auto volta = qScopeGuard([this] { m_respostas->EnableControls(); });
        for (m_respostas->First(); !m_respostas->Eof(); m_respostas->Next()) {
            Linha l;
            l.grupo = fInteiroCampo(m_respostas, "ID_PergGrupo", 0);
            l.pergunta = fInteiroCampo(m_respostas, "ID_Pergunta", 0);
            l.resposta = fInteiroCampo(m_respostas, "Resposta", 1);
            l.dscGrupo = fValorCampo(m_respostas, "DscPergGrupo").toString();
            l.dscPergunta = fValorCampo(m_respostas, "DscPerAnamnese").toString();
            linhas << l;
            grupos << l.grupo;
        }
        m_respostas->First();
    }
    const PosicoesQuestionario pos = fPosicoesQuestionario(grupos, iTopoTitulo, iTopoPergunta);
    QFont fonteTitulo(QStringLiteral("Tahoma"), 10);
    int titulo = 0;
    int anterior = 0;
    for (int i = 0; i < linhas.size(); ++i) {
        const Linha& l = linhas[i];
        if (l.grupo != anterior) {
            anterior = l.grupo;
            const QByteArray nome = m_nome('T', l.grupo, l.pergunta).toLatin1();
            QLabel* lb = MakeLabel(m_pai, nome.constData(), QStringLiteral("• ") + l.dscGrupo);
            lb->setFont(fonteTitulo);
            lb->setStyleSheet(QStringLiteral("color: #0080FF;"));
            lb->setGeometry(16, pos.titulos.value(titulo++), 340, 18);
            lb->show();
        }
        auto* ck = MakeNamed<QCheckBox>(m_pai, m_nome('C', l.grupo, l.pergunta).toLatin1().constData());
        ck->setText(l.dscPergunta);
        ck->setGeometry(25, pos.perguntas[i], 330, 21);
        ck->setChecked(l.resposta == 0);
        ck->setEnabled(bAlteravel);
        ck->setProperty("ID_PergGrupo", l.grupo);
        ck->setProperty("ID_Pergunta", l.pergunta);
        auto* ed = MakeNamed<QLineEdit>(m_pai, m_nome('E', l.grupo, l.pergunta).toLatin1().constData());
        ed->setGeometry(370, pos.perguntas[i], 300, 21);
        ed->setMaxLength(30);
        ed->setText(m_obs->Lookup(kChaveQuestionario, {l.grupo, l.pergunta}, QStringLiteral("Obs")).toString());
        ed->setProperty("ID_PergGrupo", l.grupo);
        ed->setProperty("ID_Pergunta", l.pergunta);
        pHabEdit(ed, fObsHabilitada(bAlteravel, l.resposta));
        ed->installEventFilter(this);
        connect(ck, &QCheckBox::clicked, this, [this, ck, ed](bool marcado) {
            Guard([&] { responde(ck, ed, marcado); });
        });
        ck->show();
        ed->show();
    }
    m_respostas->SetIndexFieldNames(kChaveQuestionario);
    return pos.proximaLivre;
}

bool Questionario::eventFilter(QObject* o, QEvent* e)
{
    auto* ed = qobject_cast<QLineEdit*>(o);
    if (ed && e->type() == QEvent::FocusIn)
        m_entrada = ed->text();
    else if (ed && e->type() == QEvent::FocusOut && ed->text() != m_entrada)
        Guard([&] { gravaObs(ed); });
    return QObject::eventFilter(o, e);
}

void Questionario::responde(QCheckBox* ck, QLineEdit* ed, bool bMarcado)
{
    const int g = ck->property("ID_PergGrupo").toInt();
    const int p = ck->property("ID_Pergunta").toInt();
    try {
        if (!naChave(m_respostas, g, p) && !m_respostas->Locate(kChaveQuestionario, {g, p}))
            return;
        m_respostas->Edit();
        m_respostas->FieldByName(QStringLiteral("Resposta"))->SetAsInteger(bMarcado ? 0 : 1);
        m_respostas->Post();
    } catch (...) {
        const QSignalBlocker b(ck);
        ck->setChecked(!bMarcado);
        if (m_respostas->IsEditing())
            m_respostas->Cancel();
        throw;
    }
    pHabEdit(ed, bMarcado);
}

// A changed note: its row edited, or made when the question has none.
void Questionario::gravaObs(QLineEdit* ed)
{
    const int g = ed->property("ID_PergGrupo").toInt();
    const int p = ed->property("ID_Pergunta").toInt();
    const QString texto = ed->text();
    try {
        if (naChave(m_obs, g, p) || m_obs->Locate(kChaveQuestionario, {g, p})) {
            m_obs->Edit();
        } else {
            m_obs->Append();
            m_chaveObs(*m_obs);
            m_obs->FieldByName(QStringLiteral("ID_PergGrupo"))->SetAsInteger(g);
            m_obs->FieldByName(QStringLiteral("ID_Pergunta"))->SetAsInteger(p);
        }
        m_obs->FieldByName(QStringLiteral("Obs"))->SetAsString(texto);
        m_obs->Post();
        m_entrada = texto;
    } catch (...) {
        if (m_obs->IsEditing())
            m_obs->Cancel();
        ed->setText(m_entrada);
        throw;
    }
}

} // namespace vemo
